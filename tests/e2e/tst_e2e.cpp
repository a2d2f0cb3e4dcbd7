// The real game under Xvfb, played as a player plays it: F2, mouse drags from the palette,
// double-clicks, the give-up button and the message boxes, all checked on screenshots.
#include "desktop.h"
#include "screen.h"
#include "session.h"
#include "solver.h"

#include <QTest>

using namespace e2e;

namespace {

const QColor kBorderGrey(0x80, 0x80, 0x80);
const QColor kLightYellow(0xFF, 0xFF, 0x80);

const QString kWinText = QStringLiteral("เก่งจริง ๆ ลองเล่นอีกทีซิ จะเก่งจริงหรือเปล่า");
const QString kLossText = QStringLiteral("ห่วยจริง ๆ แค่นี้ก็คิดไม่ออก แล้วจะไปทำอะไรกิน");

// A clearly enabled caption is black on a light face; a disabled one is a pale grey on it.
constexpr int kEnabledContrast = 120;

QString describe(const Code& code)
{
    return QStringLiteral("%1 %2 %3 %4").arg(code[0]).arg(code[1]).arg(code[2]).arg(code[3]);
}

} // namespace

class TestE2e : public Session {
    Q_OBJECT

private:
    bool buttonEnabled(const Shot& shot, const QRect& button) const;
    // The game's message box as it should look with this text, drawn by the same toolkit.
    QImage referenceBox(const QString& text);
    // F2 and the screen of a running game.
    Shot startGame();
    // Checks what the ending's message box says and closes it with a key; hands back what the
    // screen showed while it was open, and where it stood.
    void closeEnding(const QString& text, const QString& key, Shot* during = nullptr,
                     QRect* boxOnScreen = nullptr);
    // The panel's two buttons in the playing or the idle state.
    void checkControls(const Shot& shot, bool playing);

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startupAndF2();
    void winWithDrags();
    void giveUp();
    void doubleClickTakesBack();
    void refusedDrops();
};

void TestE2e::initTestCase()
{
    requireTools();
}

void TestE2e::init()
{
    openDesktop();
    if (QTest::currentTestFailed())
        return;
    launchGame(QStringLiteral("window-up"));
}

void TestE2e::cleanup()
{
    closeDesktop();
}

bool TestE2e::buttonEnabled(const Shot& shot, const QRect& button) const
{
    return textContrast(shot.block(button)) >= kEnabledContrast;
}

QImage TestE2e::referenceBox(const QString& text)
{
    bool ok = false;
    const QByteArray png = desktop_->run(QStringLiteral(TOVRASK_MSGBOX),
                                         {QStringLiteral("Tovrask"), text}, &ok);
    return ok ? pngImage(png) : QImage();
}

Shot TestE2e::startGame()
{
    game_->key(QStringLiteral("F2"));
    return waitForScreen(QStringLiteral("after-F2"), [this](const Shot& s) {
        return buttonEnabled(s, layout::kCmdHint) && !buttonEnabled(s, layout::kCmdStart);
    });
}

void TestE2e::closeEnding(const QString& text, const QString& key, Shot* during,
                          QRect* boxOnScreen)
{
    const QString box = game_->waitForDialog(5000);
    QVERIFY2(!box.isEmpty(), "no message box titled Tovrask opened");
    QPoint origin;
    QSize size;
    QVERIFY(game_->geometry(box, &origin, &size));
    const QImage expected = referenceBox(text);
    QVERIFY2(!expected.isNull(), "the reference message box could not be drawn");
    // The box's size follows its text; above the button row its pixels are the icon and the text.
    const QRect textPart(0, 0, size.width(), size.height() - 45);
    auto showsText = [&](const Shot& s) {
        return sameImage(s.image().copy(QRect(origin, size)).copy(textPart), expected.copy(textPart));
    };
    const Shot shot = waitForScreen(QStringLiteral("message"), showsText);
    const QImage onScreen = shot.image().copy(QRect(origin, size));
    const QString name = QLatin1String(QTest::currentTestFunction());
    saveShot(onScreen, name + QStringLiteral("-box-on-screen"));
    saveShot(expected, name + QStringLiteral("-box-expected"));
    QCOMPARE(onScreen.size(), expected.size());
    QVERIFY2(showsText(shot), "the message box does not show the expected text");
    if (during)
        *during = shot;
    if (boxOnScreen)
        *boxOnScreen = QRect(origin, size);
    game_->keyToWindow(box, key);
    QVERIFY2(game_->waitForWindowGone(box, 3000), "the message box stayed open");
    QVERIFY(game_->running());
}

void TestE2e::checkControls(const Shot& shot, bool playing)
{
    const int start = textContrast(shot.block(layout::kCmdStart));
    const int hint = textContrast(shot.block(layout::kCmdHint));
    const QString contrasts = QStringLiteral("caption contrast: cmdStart %1, cmdHint %2 (enabled from %3)")
                                  .arg(start).arg(hint).arg(kEnabledContrast);
    QVERIFY2((start >= kEnabledContrast) != playing,
             qPrintable((playing ? QStringLiteral("cmdStart should be disabled; ")
                                 : QStringLiteral("cmdStart should be enabled; ")) + contrasts));
    QVERIFY2((hint >= kEnabledContrast) == playing,
             qPrintable((playing ? QStringLiteral("cmdHint should be enabled; ")
                                 : QStringLiteral("cmdHint should be disabled; ")) + contrasts));
    if (qEnvironmentVariableIsSet("TOVRASK_E2E_VERBOSE"))
        qInfo("%s", qPrintable(contrasts));
}

void TestE2e::startupAndF2()
{
    // Start-up shows the fixed layout with no game running; F2 starts one: the hidden code in
    // the secret line, the start button off, the give-up button on and the clock running.
    QCOMPARE(game_->clientSize().width(), 408);
    QVERIFY2(game_->menuBarHeight() >= 15 && game_->menuBarHeight() <= 40,
             qPrintable(QStringLiteral("menu bar %1 px").arg(game_->menuBarHeight())));

    const Shot idle = shoot(QStringLiteral("idle"));
    QVERIFY(!idle.isNull());
    // The dark blue panel fills its rectangle from x 0 and y 188 down to the bottom edge.
    for (int y = 188; y < 485; ++y)
        QVERIFY2(idle.pixel(QPoint(1, y)) == kPanelBlue, qPrintable(QStringLiteral("y %1").arg(y)));
    QCOMPARE(idle.pixel(QPoint(131, 300)), kPanelBlue);
    QVERIFY(idle.pixel(QPoint(133, 300)) != kPanelBlue);
    // The window's black between the panel and the board, and right of the pegs.
    QVERIFY(isBlack(idle.block(QRect(134, 0, 8, 485))));
    QVERIFY(isBlack(idle.block(QRect(399, 0, 9, 430))));
    // The palette panel's one-pixel border at its four corners.
    for (const QPoint corner : {QPoint(142, 432), QPoint(402, 432), QPoint(142, 484), QPoint(402, 484)})
        QCOMPARE(idle.pixel(corner), kBorderGrey);
    QVERIFY(idle.pixel(QPoint(141, 432)) != kBorderGrey);
    // The clock text in light yellow.
    QVERIFY(pixelsNear(idle.block(layout::kLblTime), kLightYellow, 40) > 30);
    // The board picture: dark red boxes on black, within the board's rectangle.
    const QImage board = idle.block(layout::kBoard);
    QVERIFY2(litPixels(board) > 1000, "the board picture is missing");
    // The eight different portraits in the palette.
    QVERIFY2(readPalette(idle), "the palette does not show eight different portraits");
    // No game: the secret line, the cells and the pegs are empty.
    for (int line = 1; line <= 9; ++line)
        for (int i = 0; i < 4; ++i)
            QVERIFY2(isBlack(idle.block(layout::cell(line, i))),
                     qPrintable(QStringLiteral("cell %1 of line %2").arg(i).arg(line)));
    for (int line = 1; line <= 8; ++line)
        for (int u = 0; u < 4; ++u)
            QCOMPARE(readPeg(idle.block(layout::peg(line, u))), Peg::None);
    checkControls(idle, false);
    if (QTest::currentTestFailed())
        return;

    const QImage clockBefore = idle.block(layout::kLblTime);
    const Shot playing = startGame();
    checkControls(playing, true);
    if (QTest::currentTestFailed())
        return;
    // The same picture, not black, in all four secret cells.
    const QImage emblem = playing.block(layout::cell(9, 0));
    QVERIFY2(litPixels(emblem) > 50, "the secret line shows no hidden-code picture");
    for (int s = 1; s < 4; ++s)
        QVERIFY2(sameImage(playing.block(layout::cell(9, s)), emblem),
                 qPrintable(QStringLiteral("secret cell %1 differs").arg(s)));
    QCOMPARE(matchPiece(emblem, palette_), -1);
    QVERIFY(paletteFull(playing));

    // The clock ticks once a second.
    const Shot ticked = waitForScreen(QStringLiteral("clock-ticked"), [&](const Shot& s) {
        return !sameImage(s.block(layout::kLblTime), clockBefore);
    });
    QVERIFY2(!sameImage(ticked.block(layout::kLblTime), clockBefore), "the clock text never changed");
}

void TestE2e::winWithDrags()
{
    // A whole game played with mouse drags and won: each line is pegged, the win message
    // appears, and then the secret shows the winning line's pieces and the controls are idle.
    QVERIFY2(readPalette(shoot(QStringLiteral("idle"))), "the palette does not show eight portraits");
    startGame();

    Solver solver;
    Code guess{};
    int line = 0;
    bool won = false;
    while (!won) {
        ++line;
        QVERIFY2(line <= 8, "no win within eight lines");
        guess = solver.next();
        for (int i = 0; i < 4; ++i)
            dragPiece(guess[i], line, i);
        // The line is scored once its fourth piece is dropped: the palette fills up again.
        const Shot scored = waitForScreen(QStringLiteral("line%1").arg(line), [&](const Shot& s) {
            return paletteFull(s) || !game_->waitForDialog(0).isEmpty();
        });
        if (!game_->waitForDialog(0).isEmpty())
            break; // the win message covers the board; the pegs are read after it closes
        for (int i = 0; i < 4; ++i)
            QVERIFY2(matchPiece(scored.block(layout::cell(line, i)), palette_) == guess[i],
                     qPrintable(QStringLiteral("line %1 cell %2 does not show piece %3 (guess %4)")
                                    .arg(line).arg(i).arg(guess[i]).arg(describe(guess))));
        const auto answer = readAnswer(scored, line);
        QVERIFY2(answer, qPrintable(QStringLiteral("unreadable pegs on line %1").arg(line)));
        won = answer->exact == 4;
        if (!won)
            solver.add(guess, *answer);
        QVERIFY2(solver.remaining() > 0, "the pegs contradict each other");
    }
    Shot message;
    QRect messageBox;
    closeEnding(kWinText, QStringLiteral("Return"), &message, &messageBox);
    if (QTest::currentTestFailed())
        return;
    // The secret is revealed before the message opens, as far as the box leaves it in view.
    for (int s = 0; s < 4; ++s) {
        const QRect cell = layout::cell(9, s);
        if (!messageBox.intersects(cell.translated(game_->central())))
            QCOMPARE(matchPiece(message.block(cell), palette_), guess[s]);
    }

    const Shot after = waitForScreen(QStringLiteral("after-win"), [this](const Shot& s) {
        return buttonEnabled(s, layout::kCmdStart);
    });
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(matchPiece(after.block(layout::cell(line, i)), palette_), guess[i]);
        QCOMPARE(matchPiece(after.block(layout::cell(9, i)), palette_), guess[i]);
        QCOMPARE(readPeg(after.block(layout::peg(line, i))), Peg::Red);
    }
    QVERIFY(paletteFull(after));
    checkControls(after, false);
}

void TestE2e::giveUp()
{
    // Giving up with "ยอมแพ้" after placing two pieces shows the loss message, then reveals
    // four different portraits in place of the emblem and returns to the idle controls.
    QVERIFY2(readPalette(shoot(QStringLiteral("idle"))), "the palette does not show eight portraits");
    const Shot playing = startGame();
    const QImage emblem = playing.block(layout::cell(9, 0));

    dragPiece(2, 1, 0);
    dragPiece(6, 1, 2);
    const Shot placed = waitForScreen(QStringLiteral("two-placed"), [this](const Shot& s) {
        return matchPiece(s.block(layout::cell(1, 0)), palette_) == 2
            && matchPiece(s.block(layout::cell(1, 2)), palette_) == 6;
    });
    QCOMPARE(matchPiece(placed.block(layout::cell(1, 0)), palette_), 2);
    QCOMPARE(matchPiece(placed.block(layout::cell(1, 2)), palette_), 6);
    QVERIFY(isBlack(placed.block(layout::slot(2))));
    QVERIFY(isBlack(placed.block(layout::slot(6))));

    game_->click(layout::centre(layout::kCmdHint));
    closeEnding(kLossText, QStringLiteral("space"));
    if (QTest::currentTestFailed())
        return;

    const Shot after = waitForScreen(QStringLiteral("after-give-up"), [this](const Shot& s) {
        return buttonEnabled(s, layout::kCmdStart);
    });
    std::array<int, 4> secret{};
    for (int s = 0; s < 4; ++s) {
        const QImage cell = after.block(layout::cell(9, s));
        QVERIFY2(!sameImage(cell, emblem), "the secret line still shows the emblem");
        secret[s] = matchPiece(cell, palette_);
        QVERIFY2(secret[s] >= 0, qPrintable(QStringLiteral("secret cell %1 is no portrait").arg(s)));
        for (int t = 0; t < s; ++t)
            QVERIFY(secret[t] != secret[s]);
    }
    // The line given up on stays as it was; the palette is whole again.
    QCOMPARE(matchPiece(after.block(layout::cell(1, 0)), palette_), 2);
    QCOMPARE(matchPiece(after.block(layout::cell(1, 2)), palette_), 6);
    QVERIFY(paletteFull(after));
    checkControls(after, false);
}

void TestE2e::doubleClickTakesBack()
{
    // A double-click on a placed cell of the current line takes the piece back: its palette
    // slot shows it again and the cell is black; the piece can then be dropped elsewhere.
    QVERIFY2(readPalette(shoot(QStringLiteral("idle"))), "the palette does not show eight portraits");
    startGame();

    dragPiece(3, 1, 1);
    dragPiece(5, 1, 2);
    const Shot placed = waitForScreen(QStringLiteral("two-placed"), [this](const Shot& s) {
        return matchPiece(s.block(layout::cell(1, 1)), palette_) == 3
            && matchPiece(s.block(layout::cell(1, 2)), palette_) == 5;
    });
    QCOMPARE(matchPiece(placed.block(layout::cell(1, 1)), palette_), 3);
    QCOMPARE(matchPiece(placed.block(layout::cell(1, 2)), palette_), 5);
    QVERIFY(isBlack(placed.block(layout::slot(3))));
    QVERIFY(isBlack(placed.block(layout::slot(5))));

    game_->doubleClick(layout::centre(layout::cell(1, 1)));
    const Shot back = waitForScreen(QStringLiteral("taken-back"), [this](const Shot& s) {
        return sameImage(s.block(layout::slot(3)), palette_[3]);
    });
    QVERIFY2(sameImage(back.block(layout::slot(3)), palette_[3]), "piece 3 did not return to its slot");
    QVERIFY(isBlack(back.block(layout::cell(1, 1))));
    // The other piece stays where it was.
    QCOMPARE(matchPiece(back.block(layout::cell(1, 2)), palette_), 5);
    QVERIFY(isBlack(back.block(layout::slot(5))));

    dragPiece(3, 1, 3);
    const Shot again = waitForScreen(QStringLiteral("dropped-again"), [this](const Shot& s) {
        return matchPiece(s.block(layout::cell(1, 3)), palette_) == 3;
    });
    QCOMPARE(matchPiece(again.block(layout::cell(1, 3)), palette_), 3);
    QVERIFY(isBlack(again.block(layout::cell(1, 1))));
    QVERIFY(isBlack(again.block(layout::slot(3))));
}

void TestE2e::refusedDrops()
{
    // A real drag that ends where no piece may go leaves the piece in its slot: outside a game,
    // on a line other than the current one, on a filled cell, or on the bare window; the next
    // drag still works.
    QVERIFY2(readPalette(shoot(QStringLiteral("idle"))), "the palette does not show eight portraits");
    dragPiece(4, 1, 0);
    const Shot idle = shoot(QStringLiteral("dropped-while-idle"));
    QVERIFY(isBlack(idle.block(layout::cell(1, 0))));
    QVERIFY(paletteFull(idle));

    startGame();
    dragPiece(4, 2, 0);
    game_->drag(layout::centre(layout::slot(5)), QPoint(137, 300));
    dragPiece(0, 1, 0);
    dragPiece(1, 1, 0);
    const Shot after = waitForScreen(QStringLiteral("refused"), [this](const Shot& s) {
        return matchPiece(s.block(layout::cell(1, 0)), palette_) == 0;
    });
    QCOMPARE(matchPiece(after.block(layout::cell(1, 0)), palette_), 0);
    QVERIFY(isBlack(after.block(layout::slot(0))));
    for (int piece : {1, 4, 5})
        QVERIFY2(sameImage(after.block(layout::slot(piece)), palette_[piece]),
                 qPrintable(QStringLiteral("piece %1 left its slot").arg(piece)));
    QVERIFY(isBlack(after.block(layout::cell(2, 0))));
    for (int i = 1; i < 4; ++i)
        QVERIFY(isBlack(after.block(layout::cell(1, i))));

    dragPiece(1, 1, 1);
    const Shot next = waitForScreen(QStringLiteral("next-drag"), [this](const Shot& s) {
        return matchPiece(s.block(layout::cell(1, 1)), palette_) == 1;
    });
    QCOMPARE(matchPiece(next.block(layout::cell(1, 1)), palette_), 1);
    QVERIFY(isBlack(next.block(layout::slot(1))));
}

QTEST_GUILESS_MAIN(TestE2e)
#include "tst_e2e.moc"
