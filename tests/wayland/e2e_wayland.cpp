// The game on a Wayland desktop (a headless sway): its window as the compositor shows it, a line
// placed with the Thai layout's top row, known by the keys' places, the keypad's digits, and a
// line placed by drags, read back from screenshots against the palette's own pictures.
#include "wayland_desktop.h"

#include "../e2e/screen.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <functional>
#include <memory>

using e2e::Shot;
namespace layout = e2e::layout;

class TestE2eWayland : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void windowBelongsToItsDesktopEntry();
    void thaiTopRowPlacesByPlace();
    void dragsPlaceALine();

private:
    Shot shoot(const QString& name);
    Shot waitForScreen(const QString& name, const std::function<bool(const Shot&)>& done,
                       int timeoutMs = 3000);
    // The pieces a line shows, by palette slot; -1 for a cell that shows none of them.
    QList<int> line(const Shot& shot, int n) const;
    bool paletteFull(const Shot& shot) const;
    void startGame(); // F2, as a player starts one

    std::unique_ptr<wayland::Desktop> desktop_;
    wayland::Window window_;
    QPoint central_; // the screen position of the area below the menu bar
    std::array<QImage, 8> palette_;
    int shots_ = 0;
};

void TestE2eWayland::init()
{
    shots_ = 0;
    QDir shots(QStringLiteral(TOVRASK_WAYLAND_SHOTS));
    for (const QString& name :
         shots.entryList({QLatin1String(QTest::currentTestFunction()) + QStringLiteral("-*.png")}))
        shots.remove(name);
    desktop_ = std::make_unique<wayland::Desktop>();
    QString error;
    QVERIFY2(desktop_->start(&error), qPrintable(error));
    QVERIFY2(desktop_->startGame(&error), qPrintable(error));
    QVERIFY2(desktop_->gameWindow(&window_, 15000, &error), qPrintable(error));
    // The window is the menu bar over the 485-pixel-high play area.
    central_ = window_.rect.topLeft() + QPoint(0, window_.rect.height() - 485);
    const Shot shot = waitForScreen(QStringLiteral("window-up"), [](const Shot& s) {
        return s.pixel(QPoint(1, 300)) == e2e::kPanelBlue;
    }, 10000);
    QVERIFY2(shot.pixel(QPoint(1, 300)) == e2e::kPanelBlue, "the game's window was never painted");
    // The eight portraits as the palette shows them, each its own.
    for (int i = 0; i < 8; ++i) {
        palette_[i] = shot.block(layout::slot(i));
        QVERIFY2(e2e::litPixels(palette_[i]) >= 50, "a palette slot shows no portrait");
        for (int j = 0; j < i; ++j)
            QVERIFY2(!e2e::sameImage(palette_[i], palette_[j]), "two slots show one portrait");
    }
}

void TestE2eWayland::cleanup()
{
    const bool stopped = desktop_->stop();
    desktop_.reset();
    QVERIFY2(stopped, "a process of the desktop outlived it");
}

Shot TestE2eWayland::shoot(const QString& name)
{
    Shot shot(desktop_->screenshot(), central_);
    if (!shot.isNull() && !name.isEmpty()) {
        QDir().mkpath(QStringLiteral(TOVRASK_WAYLAND_SHOTS));
        shot.image().save(QStringLiteral("%1/%2-%3-%4.png")
                              .arg(QStringLiteral(TOVRASK_WAYLAND_SHOTS),
                                   QLatin1String(QTest::currentTestFunction()))
                              .arg(++shots_, 2, 10, QLatin1Char('0'))
                              .arg(name));
    }
    return shot;
}

Shot TestE2eWayland::waitForScreen(const QString& name,
                                   const std::function<bool(const Shot&)>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const Shot shot(desktop_->screenshot(), central_);
        if ((!shot.isNull() && done(shot)) || clock.elapsed() > timeoutMs)
            return name.isEmpty() ? shot : shoot(name);
        QThread::msleep(50);
    }
}

QList<int> TestE2eWayland::line(const Shot& shot, int n) const
{
    QList<int> pieces;
    for (int i = 0; i < 4; ++i)
        pieces << e2e::matchPiece(shot.block(layout::cell(n, i)), palette_);
    return pieces;
}

bool TestE2eWayland::paletteFull(const Shot& shot) const
{
    for (int i = 0; i < 8; ++i)
        if (!e2e::sameImage(shot.block(layout::slot(i)), palette_[i]))
            return false;
    return true;
}

void TestE2eWayland::startGame()
{
    bool ok = false;
    desktop_->keys(QStringLiteral("th"), {QStringLiteral("FK02")}, &ok);
    QVERIFY2(ok, "the virtual keyboard could not press F2");
    // The game runs once its clock shows a line's time and the hint button is enabled.
    const Shot shot = waitForScreen(QStringLiteral("started"), [](const Shot& s) {
        return e2e::textContrast(s.block(layout::kCmdHint)) >= 120;
    });
    QVERIFY2(e2e::textContrast(shot.block(layout::kCmdHint)) >= 120, "F2 started no game");
}

void TestE2eWayland::windowBelongsToItsDesktopEntry()
{
    // The compositor shows the game's window at its fixed size, floating as a window that
    // cannot be resized, named after the desktop entry it belongs to.
    QCOMPARE(window_.appId, QStringLiteral("org.example.tovrask"));
    QCOMPARE(window_.title, QStringLiteral("Tovrask"));
    QVERIFY(window_.floating);
    QCOMPARE(window_.rect.width(), 408);
    const int menuBar = window_.rect.height() - 485;
    QVERIFY2(menuBar >= 15 && menuBar <= 40, qPrintable(QStringLiteral("a menu bar %1 pixels high")
                                                            .arg(menuBar)));
    QVERIFY(QRect(0, 0, wayland::Desktop::kWidth, wayland::Desktop::kHeight)
                .contains(window_.rect));
}

void TestE2eWayland::thaiTopRowPlacesByPlace()
{
    // On the Thai layout the top row's keys type Thai letters and place the slots of their
    // places; with Shift they type Thai digits and place nothing. Four keys place a line. The
    // keypad's digits place their slots with Num Lock on.
    startGame();
    if (QTest::currentTestFailed())
        return;
    bool ok = false;
    QStringList typed = desktop_->keys(QStringLiteral("th"),
                                       {QStringLiteral("+AE08"), QStringLiteral("+AE02"),
                                        QStringLiteral("AE08")},
                                       &ok);
    QVERIFY(ok);
    // The keymap is the Thai one: key 8 types ค, and ๕ with Shift; key 2 types ๑ with Shift.
    QCOMPARE(typed, QStringList({QStringLiteral("+AE08 ๕"), QStringLiteral("+AE02 ๑"),
                                 QStringLiteral("AE08 ค")}));
    Shot shot = waitForScreen(QStringLiteral("shift-then-key-8"), [this](const Shot& s) {
        return line(s, 1) != QList<int>({-1, -1, -1, -1});
    });
    // Only the unshifted key placed its piece, in the first cell.
    QCOMPARE(line(shot, 1), QList<int>({7, -1, -1, -1}));
    for (int i = 0; i < 8; ++i)
        QCOMPARE(e2e::isBlack(shot.block(layout::slot(i))), i == 7);

    typed = desktop_->keys(QStringLiteral("th"),
                           {QStringLiteral("AE02"), QStringLiteral("AE05"), QStringLiteral("AE01")},
                           &ok);
    QVERIFY(ok);
    QCOMPARE(typed, QStringList({QStringLiteral("AE02 /"), QStringLiteral("AE05 ถ"),
                                 QStringLiteral("AE01 ๅ")}));
    // The fourth piece completes the line: it is scored, and the palette fills again.
    shot = waitForScreen(QStringLiteral("line-by-keys"), [this](const Shot& s) {
        return paletteFull(s) && line(s, 1) == QList<int>({7, 1, 4, 0});
    });
    QCOMPARE(line(shot, 1), QList<int>({7, 1, 4, 0}));
    QVERIFY2(paletteFull(shot), "the palette did not fill again after the line");
    QVERIFY2(e2e::readAnswer(shot, 1).has_value(), "line 1's pegs cannot be read");


    // On line 2, the keypad's keys place nothing without Num Lock (they are arrows then), and
    // their digits with it, though Wayland sends them without the keypad's flag.
    typed = desktop_->keys(QStringLiteral("th"),
                           {QStringLiteral("KP3"), QStringLiteral("NMLK"), QStringLiteral("KP3"),
                            QStringLiteral("KP7")},
                           &ok);
    QVERIFY(ok);
    QCOMPARE(typed, QStringList({QStringLiteral("KP3 "), QStringLiteral("NMLK "),
                                 QStringLiteral("KP3 3"), QStringLiteral("KP7 7")}));
    shot = waitForScreen(QStringLiteral("keypad"), [this](const Shot& s) {
        return line(s, 2) == QList<int>({2, 6, -1, -1});
    });
    QCOMPARE(line(shot, 2), QList<int>({2, 6, -1, -1}));
}

void TestE2eWayland::dragsPlaceALine()
{
    // Real drags from the palette to the cells of line 1 place a line, which is then scored.
    startGame();
    if (QTest::currentTestFailed())
        return;
    const QList<int> pieces{2, 5, 6, 3};
    for (int i = 0; i < 4; ++i) {
        QVERIFY(desktop_->drag(central_ + layout::centre(layout::slot(pieces[i])),
                               central_ + layout::centre(layout::cell(1, i))));
        const Shot shot = waitForScreen(QString(), [&](const Shot& s) {
            return !e2e::isBlack(s.block(layout::cell(1, i)));
        });
        QVERIFY2(!e2e::isBlack(shot.block(layout::cell(1, i))),
                 qPrintable(QStringLiteral("the drag of slot %1 placed nothing").arg(pieces[i])));
    }
    const Shot shot = waitForScreen(QStringLiteral("line-by-drags"), [&](const Shot& s) {
        return paletteFull(s) && line(s, 1) == pieces;
    });
    QCOMPARE(line(shot, 1), pieces);
    QVERIFY2(paletteFull(shot), "the palette did not fill again after the line");
    QVERIFY2(e2e::readAnswer(shot, 1).has_value(), "line 1's pegs cannot be read");
}

QTEST_GUILESS_MAIN(TestE2eWayland)
#include "e2e_wayland.moc"
