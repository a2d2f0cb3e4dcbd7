// One test function's desktop and game, the screen helpers every end-to-end test uses, and the
// accessibility bus of those that read the game as a screen reader does.
#include "session.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>
#include <QThread>

namespace e2e {

// Gives each test function its own desktop and game, drives the game with mouse and keys, and
// polls screenshots or the accessibility tree until an expected state shows. openDesktop() has to
// come first, since the other helpers use desktop_ and game_ without creating them. readPalette()
// then stores the pictures that paletteFull() compares against. The accessible session starts its
// bus between the desktop and the game, and ends the game before the bus. A failed check returns
// only from the helper it stands in, so a caller asks QTest::currentTestFailed() before it goes
// on.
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
    // One test object runs all its test functions, so the numbering and the palette of the
    // previous one are cleared here.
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
    // The game was built on *desktop_, so it goes first. Resetting an empty pointer does nothing,
    // which lets this run after a failed openDesktop().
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
    // waitForScreen() also returns when its time is up, with whatever the last shot shows, so the
    // colour is tested again.
    QVERIFY2(shot.pixel(QPoint(1, 300)) == kPanelBlue, "the game's window was never painted");
}

void Session::keep(const Shot& shot, const QString& name)
{
    // The number grows only for a shot that is saved: the first one in giveUp is named
    // "giveUp-01-window-up".
    if (!name.isEmpty() && !shot.isNull())
        saveShot(shot.image(), QStringLiteral("%1-%2-%3")
                                   .arg(QLatin1String(QTest::currentTestFunction()))
                                   .arg(++shots_, 2, 10, QLatin1Char('0'))
                                   .arg(name));
}

Shot Session::shoot(const QString& name)
{
    // Without a game the offset is (0, 0), so the shot is read in screen coordinates.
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
        // The screen is tested before the clock, so at least one shot is judged, and one that
        // passes late still counts.
        if ((!shot.isNull() && done(shot)) || clock.elapsed() > timeoutMs) {
            keep(shot, name);
            return shot;
        }
        QThread::msleep(50);
    }
}

// Fails on a slot with fewer than 50 lit pixels of its 27 x 27, or on one equal to an earlier
// slot. After a failure palette_ may be partly overwritten.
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
        // isBlack() is false for a null block, so without the null test a failed screenshot would
        // pass for a filled cell.
        if (!shot.isNull()
            && (isBlack(shot.block(layout::slot(piece)))
                || !isBlack(shot.block(layout::cell(line, cell)))))
            return;
        QThread::msleep(30);
    }
}

void Session::pickGameMenuItem(int downs)
{
    // The title "เกมส์" stands at the left of the menu bar.
    constexpr int kGameMenuX = 24;
    game_->focus();
    // y 0 is the top of the play area, below the menu bar, so the bar lies at negative y: a bar 20
    // pixels high is clicked at y -10.
    game_->click(QPoint(kGameMenuX, -game_->menuBarHeight() / 2));
    // The menu opens with no item chosen; each Down steps to the next item.
    QThread::msleep(300);
    QStringList keys{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("120")};
    for (int i = 0; i < downs; ++i)
        keys << QStringLiteral("Down");
    // With downs 2 the arguments are "key --delay 120 Down Down Return". They name no window, so
    // the keys go to the one that has the focus.
    keys << QStringLiteral("Return");
    desktop_->run(QStringLiteral("xdotool"), keys);
}

void Session::closeEndingByReturn(const QString& ending)
{
    const QString box = game_->waitForDialog(5000);
    QVERIFY2(!box.isEmpty(), qPrintable(QStringLiteral("no %1 message").arg(ending)));
    game_->keyToWindow(box, QStringLiteral("Return"));
    QVERIFY2(game_->waitForWindowGone(box, 3000),
             qPrintable(QStringLiteral("Return did not close the %1 message").arg(ending)));
}

void AccessibleSession::openDesktopOnBus(Listen listen)
{
    // readPieceNames() appends and rejects repeats, so names left from the last test function
    // would fail it at slot 0.
    pieceNames_.clear();
    openDesktop();
    if (QTest::currentTestFailed())
        return;
    bus_ = std::make_unique<AccessibilityBus>(*desktop_);
    QString error;
    QVERIFY2(bus_->start(&error), qPrintable(error));
    if (listen == Listen::FromStart)
        QVERIFY2(bus_->listen(&error), qPrintable(error));
    // A process gets its environment when it starts, so this must come before launchGame().
    game_->addEnvironment(bus_->clientEnvironment());
    launchGame(QStringLiteral("window-up"));
    if (QTest::currentTestFailed())
        return;
    readPieceNames();
}

void AccessibleSession::closeDesktopOnBus()
{
    if (game_)
        game_->stop();
    if (bus_) {
        QString error;
        // Both results are taken while the bus object exists, and it is dropped before a failed
        // check can return.
        const bool ended = bus_->stop(&error);
        const QList<qint64> left = bus_->processesOnBus();
        bus_.reset();
        QVERIFY2(ended, qPrintable(error));
        QVERIFY2(left.isEmpty(), "a process of the test's session bus outlived it");
    }
    closeDesktop();
}

QString AccessibleSession::nameAt(const AccessibleTree& tree, const QRect& part,
                                  const QString& role) const
{
    // Tree positions are looked up in screen coordinates, hence the play area's origin is added.
    const AccessibleNode* node = tree.at(game_->central() + part.center(), role);
    return node ? node->name : QString();
}

void AccessibleSession::expectFocus(const QString& name, AccessibleNode* focused)
{
    auto holds = [&](const AccessibleTree& t) {
        const AccessibleNode* f = t.focused();
        return f && f->name == name;
    };
    const AccessibleTree tree = bus_->waitForTree(kApp, holds, 5000);
    const AccessibleNode* now = tree.focused();
    QVERIFY2(holds(tree), qPrintable(QStringLiteral("the focus is not on \"%1\" but on \"%2\"")
                                         .arg(name, now ? now->name : QString())));
    // holds() has passed, so now is not null; the caller gets a copy because tree ends with this
    // function.
    if (focused)
        *focused = *now;
}

void AccessibleSession::readLineResult(int line, Answer* answer, QString* text)
{
    const QRect peg = layout::peg(line, 0);
    const AccessibleTree tree = bus_->waitForTree(kApp, [&](const AccessibleTree& t) {
        return !nameAt(t, peg, QStringLiteral("notification")).isEmpty();
    }, 5000);
    const QString result = nameAt(tree, peg, QStringLiteral("notification"));
    // Set before the checks, so the caller has the text even when it does not parse.
    if (text)
        *text = result;
    const QRegularExpression form(QStringLiteral("^แถว (\\d+): แดง (\\d) เหลือง (\\d)$"));
    const QRegularExpressionMatch m = form.match(result);
    QVERIFY2(m.hasMatch(), qPrintable(QStringLiteral("line %1's first peg reads \"%2\"")
                                          .arg(line).arg(result)));
    QCOMPARE(m.captured(1).toInt(), line);
    // "แถว 3: แดง 1 เหลือง 2" gives exact 1 and common 1 + 2 = 3, the same counting as
    // readAnswer().
    answer->exact = m.captured(2).toInt();
    answer->common = answer->exact + m.captured(3).toInt();
    QVERIFY(answer->common <= 4);
}

void AccessibleSession::readPieceNames()
{
    const AccessibleTree tree = bus_->waitForTree(kApp, [](const AccessibleTree&) { return true; },
                                                  5000);
    QVERIFY2(!tree.isEmpty(), "the game is not on the accessibility bus");
    for (int i = 0; i < 8; ++i) {
        const QString name = nameAt(tree, layout::slot(i), QStringLiteral("list item"));
        // With no empty or repeated name let in, an index in pieceNames_ is the slot number.
        QVERIFY2(!name.isEmpty() && !pieceNames_.contains(name),
                 qPrintable(QStringLiteral("palette slot %1 reads \"%2\"").arg(i).arg(name)));
        pieceNames_ << name;
    }
}

} // namespace e2e
