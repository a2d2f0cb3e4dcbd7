// One test function's desktop and game, and the screen helpers every end-to-end test uses.
#include "session.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>
#include <QThread>

namespace e2e {

void Session::requireTools(std::initializer_list<const char*> extra)
{
    QStringList tools{QStringLiteral("Xvfb"), QStringLiteral("openbox"), QStringLiteral("xdotool"),
                      QStringLiteral("xwininfo"), QStringLiteral("xprop"), QStringLiteral("import")};
    for (const char* tool : extra)
        tools << QLatin1String(tool);
    for (const QString& tool : tools)
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QFAIL(qPrintable(QStringLiteral("%1 is missing: run scripts/deps.sh --test").arg(tool)));
}

void Session::openDesktop()
{
    shots_ = 0;
    palette_ = {};
    removeShots(QLatin1String(QTest::currentTestFunction()));
    desktop_ = std::make_unique<Desktop>();
    QString error;
    QVERIFY2(desktop_->start(&error), qPrintable(error));
    game_ = std::make_unique<Game>(*desktop_);
}

void Session::closeDesktop()
{
    game_.reset();
    desktop_.reset();
}

void Session::launchGame(const QString& shotName)
{
    QString error;
    QVERIFY2(game_->start(&error), qPrintable(error));
    // The window is up once its panel is painted.
    const Shot shot = waitForScreen(shotName, [](const Shot& s) {
        return s.pixel(QPoint(1, 300)) == kPanelBlue;
    }, 10000);
    QVERIFY2(shot.pixel(QPoint(1, 300)) == kPanelBlue, "the game's window was never painted");
}

void Session::keep(const Shot& shot, const QString& name)
{
    if (!name.isEmpty() && !shot.isNull())
        saveShot(shot.image(), QStringLiteral("%1-%2-%3")
                                   .arg(QLatin1String(QTest::currentTestFunction()))
                                   .arg(++shots_, 2, 10, QLatin1Char('0'))
                                   .arg(name));
}

Shot Session::shoot(const QString& name)
{
    Shot shot(desktop_->screenshot(), game_ ? game_->central() : QPoint());
    keep(shot, name);
    return shot;
}

Shot Session::waitForScreen(const QString& name, const std::function<bool(const Shot&)>& done,
                            int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        Shot shot(desktop_->screenshot(), game_->central());
        if ((!shot.isNull() && done(shot)) || clock.elapsed() > timeoutMs) {
            keep(shot, name);
            return shot;
        }
        QThread::msleep(50);
    }
}

bool Session::readPalette(const Shot& shot)
{
    for (int i = 0; i < 8; ++i) {
        palette_[i] = shot.block(layout::slot(i));
        if (litPixels(palette_[i]) < 50)
            return false;
        for (int j = 0; j < i; ++j)
            if (sameImage(palette_[i], palette_[j]))
                return false;
    }
    return true;
}

bool Session::paletteFull(const Shot& shot) const
{
    for (int i = 0; i < 8; ++i)
        if (!sameImage(shot.block(layout::slot(i)), palette_[i]))
            return false;
    return true;
}

void Session::dragPiece(int piece, int line, int cell)
{
    game_->drag(layout::centre(layout::slot(piece)), layout::centre(layout::cell(line, cell)));
    // A press that comes while the game is still busy with the last drop is lost (more so on a
    // loaded machine or a sanitized build): the next drag waits until this drop shows (its slot
    // empty, or the cell filled, which a fourth piece leaves while the palette refills), or a
    // short while for a drop the game refuses.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1000) {
        const Shot shot(desktop_->screenshot(), game_->central());
        if (!shot.isNull()
            && (isBlack(shot.block(layout::slot(piece)))
                || !isBlack(shot.block(layout::cell(line, cell)))))
            return;
        QThread::msleep(30);
    }
}

} // namespace e2e
