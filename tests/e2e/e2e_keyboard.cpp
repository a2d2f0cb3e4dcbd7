// The real game under Xvfb played by keys alone, with no pointer at all, and read as a screen
// reader reads it: the focus, each line's result and the endings off the accessibility bus, the
// selection's frame and the name under the palette off the screen.
#include "a11y.h"
#include "desktop.h"
#include "screen.h"
#include "session.h"
#include "solver.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <set>

using namespace e2e;

namespace {

const QString kWinText = QStringLiteral("เก่งจริง ๆ ลองเล่นอีกทีซิ จะเก่งจริงหรือเปล่า");
const QColor kLightYellow(0xFF, 0xFF, 0x80);
// Every pixel of the one-pixel ring just inside a 27-pixel cell.
constexpr int kFrameRing = 4 * 27 - 4;

// On the Thai (Kedmanee) layout the top row's keys 1 to 8 type these, unshifted.
const std::array<QString, 8> kThaiTopRow{
    QStringLiteral("Thai_lakkhangyao"), QStringLiteral("slash"),
    QStringLiteral("minus"),            QStringLiteral("Thai_phosamphao"),
    QStringLiteral("Thai_thothung"),    QStringLiteral("Thai_sarau"),
    QStringLiteral("Thai_saraue"),      QStringLiteral("Thai_khokhwai")};

// Light-yellow pixels on the ring just inside a box (a cell, a palette slot), where the
// selection's frame is drawn.
int frameOn(const Shot& shot, const QRect& box)
{
    const QImage block = shot.block(box);
    int n = 0;
    for (int y = 0; y < block.height(); ++y)
        for (int x = 0; x < block.width(); ++x)
            if ((x == 0 || y == 0 || x == block.width() - 1 || y == block.height() - 1)
                && block.pixelColor(x, y) == kLightYellow)
                ++n;
    return n;
}

int frameOn(const Shot& shot, int line, int cell)
{
    return frameOn(shot, layout::cell(line, cell));
}

// The first `n` codes that the answer to `first` rules out: lines that cannot win.
std::vector<Code> ruledOut(const Code& first, const Answer& answer, int n)
{
    std::vector<Code> out;
    for (int a = 0; a < 8; ++a)
        for (int b = 0; b < 8; ++b)
            for (int c = 0; c < 8; ++c)
                for (int d = 0; d < 8 && int(out.size()) < n; ++d) {
                    const Code code{a, b, c, d};
                    if (std::set<int>(code.begin(), code.end()).size() == 4
                        && !(scoreGuess(code, first) == answer))
                        out.push_back(code);
                }
    return out;
}

QString cellText(int line, int cell, const QString& piece)
{
    return QStringLiteral("แถว %1 ช่อง %2: %3").arg(line).arg(cell + 1).arg(piece);
}

// What the focus reads after a key placed `piece` in cell `placed` of the line and the
// selection moved on to the empty cell `next`.
QString afterPlacing(int line, int placed, const QString& piece, int next)
{
    return cellText(line, placed, piece) + QStringLiteral(". ")
        + cellText(line, next, QStringLiteral("ว่าง"));
}

} // namespace

class TestE2eKeyboard : public AccessibleSession {
    Q_OBJECT

private:
    using AccessibleSession::expectFocus;
    // Waits until the focused object is the cell at `line`, `cell` with this name, and checks it.
    void expectFocus(int line, int cell, const QString& name);
    // The same for any box the player sees at `part`.
    void expectFocusAt(const QRect& part, const QString& name);
    // Presses Tab and waits for the focus to leave the object named `from`; the tree then.
    AccessibleTree tabFrom(const QString& from);
    // Types a line's four pieces by their digits and reads its result.
    void typeLine(int line, const Code& code, Answer* answer, bool ends = false);
    int pieceNamed(const QString& name) const
    {
        return static_cast<int>(pieceNames_.indexOf(name));
    }
    // A line as the player would say it: the pieces' names, cell 1 first.
    QString namesOf(const Code& code) const;
    // The line's result as the bus gives it on the line's first peg, once it is scored, and
    // the one notice that told the screen reader, the line's last piece `code` typed first.
    // A line that ends the game (`ends`) is heard with the ending, once its message is closed;
    // its news is then left in lastNews_.
    void readResult(int line, const Code& code, Answer* answer, bool ends = false);
    // Waits for a notice that starts showing with a text that `match` accepts; its text.
    QString expectNotice(const std::function<bool(const QString&)>& match, const QString& what,
                         int timeoutMs = 3000);
    QString expectNotice(const QString& news, int timeoutMs = 3000)
    {
        return expectNotice([&](const QString& n) { return n == news; }, news, timeoutMs);
    }
    // A piece placed by its key: the focus on the next empty cell, with that cell's own name,
    // and the notice of the piece, then that cell.
    void expectPlaced(int line, int placed, const QString& piece, int next);
    QString lastNews_;

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void keyboardWinReadAloud();
    void boardReadBackByKeys();
    void lateLine7LeavesOnlyWhatIsSeen();
    void thaiLayoutTopRow();
};

void TestE2eKeyboard::initTestCase()
{
    requireTools({"dbus-daemon", "setxkbmap", "xkbcomp"});
}

void TestE2eKeyboard::init()
{
    // Each line's result is heard as it shows, from the first one.
    openDesktopOnBus(Listen::FromStart);
}

void TestE2eKeyboard::cleanup()
{
    closeDesktopOnBus();
}

void TestE2eKeyboard::expectFocus(int line, int cell, const QString& name)
{
    expectFocusAt(layout::cell(line, cell), name);
}

void TestE2eKeyboard::expectFocusAt(const QRect& part, const QString& name)
{
    const QRect where = part.translated(game_->central());
    AccessibleNode focused;
    expectFocus(name, &focused);
    if (QTest::currentTestFailed())
        return;
    // What the screen reader names is the cell the sighted player sees there, read by its name
    // alone: no "image" after it.
    QCOMPARE(focused.role, QStringLiteral("list item"));
    QCOMPARE(focused.extents, where);
}

QString TestE2eKeyboard::namesOf(const Code& code) const
{
    QStringList names;
    for (int piece : code)
        names << pieceNames_.value(piece);
    return names.join(u' ');
}

void TestE2eKeyboard::readResult(int line, const Code& code, Answer* answer, bool ends)
{
    QString result;
    readLineResult(line, answer, &result);
    if (QTest::currentTestFailed())
        return;
    // The screen reader is told when it appears, with the text already in place: the piece that
    // the last key placed, then the result, then the next line's first cell.
    lastNews_ = cellText(line, 3, pieceNames_[code[3]]) + QStringLiteral(". ") + result;
    if (ends || answer->exact == 4)
        return;
    expectNotice(lastNews_ + QStringLiteral(". ") + cellText(line + 1, 0, QStringLiteral("ว่าง")));
}

QString TestE2eKeyboard::expectNotice(const std::function<bool(const QString&)>& match,
                                      const QString& what, int timeoutMs)
{
    QString heard;
    if (bus_->waitForEvent([&](const AccessibleEvent& e) {
            const bool is = e.type == u"object:state-changed:showing" && e.detail == 1
                && e.role == u"notification" && match(e.name);
            if (is)
                heard = e.name;
            return is;
        }, timeoutMs))
        return heard;
    QStringList seen;
    for (const AccessibleEvent& e : bus_->events())
        seen << e.role + u' ' + e.name;
    QTest::qFail(qPrintable(QStringLiteral("no notice \"%1\"; heard:\n").arg(what)
                            + seen.join(u'\n')),
                 __FILE__, __LINE__);
    return QString();
}

void TestE2eKeyboard::expectPlaced(int line, int placed, const QString& piece, int next)
{
    expectFocus(line, next, cellText(line, next, QStringLiteral("ว่าง")));
    if (QTest::currentTestFailed())
        return;
    expectNotice(afterPlacing(line, placed, piece, next));
}

void TestE2eKeyboard::keyboardWinReadAloud()
{
    // F2 puts the focus on the first cell, unframed; digits of the top row and the keypad fill
    // the lines the solver picks, each result is read off the bus and fed back, until the win
    // message; the frame shows from the first key, Left onto a filled cell names its piece under
    // the palette, and the revealed code and the clock read as the game ended.
    QVERIFY2(readPalette(shoot(QStringLiteral("idle"))),
             "the palette does not show eight portraits");
    QElapsedTimer played;
    played.start();
    game_->key(QStringLiteral("F2"));
    expectFocus(1, 0, cellText(1, 0, QStringLiteral("ว่าง")));
    if (QTest::currentTestFailed())
        return;
    // The game has started and painted its hidden code; still no frame before a board key.
    waitForScreen(QString(), [](const Shot& s) { return !isBlack(s.block(layout::cell(9, 0))); });
    QThread::msleep(300);
    const Shot started = shoot(QStringLiteral("after-F2"));
    QCOMPARE(frameOn(started, 1, 0), 0);

    Solver solver;
    QList<std::pair<Code, Answer>> lines;
    Code guess{};
    bool won = false;
    for (int line = 1; !won; ++line) {
        QVERIFY2(line <= 8, "no win within eight lines");
        guess = solver.next();
        // Odd lines on the top row, even ones on the keypad: the game takes the digits of both.
        const QString digit = line % 2 == 1 ? QStringLiteral("%1") : QStringLiteral("KP_%1");
        for (int i = 0; i < 4; ++i) {
            game_->key(digit.arg(guess[i] + 1));
            if (line == 1 && i == 0) {
                // The piece is in, and the frame has moved on to the next cell.
                const Shot framed = waitForScreen(QStringLiteral("frame-after-first-key"),
                                                  [](const Shot& s) {
                    return frameOn(s, 1, 1) == kFrameRing;
                });
                QCOMPARE(frameOn(framed, 1, 1), kFrameRing);
                QCOMPARE(frameOn(framed, 1, 0), 0);
                QCOMPARE(matchPiece(framed.block(layout::cell(1, 0)), palette_), guess[0]);
                // The focus reads the piece where it went, then the cell it has moved on to.
                expectPlaced(1, 0, pieceNames_[guess[0]], 1);
                if (QTest::currentTestFailed())
                    return;
            }
            if (line == 1 && i == 1) {
                // Back onto the piece just placed: the focus names it, so does the label.
                game_->key(QStringLiteral("Left"));
                const QString piece = pieceNames_[guess[1]];
                expectFocus(1, 1, cellText(1, 1, piece));
                if (QTest::currentTestFailed())
                    return;
                const AccessibleTree tree = bus_->tree(kApp);
                QCOMPARE(nameAt(tree, layout::kLabel2, QStringLiteral("label")), piece);
                const Shot named = waitForScreen(QStringLiteral("name-under-palette"),
                                                 [](const Shot& s) {
                    return frameOn(s, 1, 1) == kFrameRing
                        && litPixels(s.block(layout::kLabel2)) > 0;
                });
                QCOMPARE(frameOn(named, 1, 1), kFrameRing);
                QCOMPARE(frameOn(named, 1, 2), 0);
                QVERIFY2(litPixels(named.block(layout::kLabel2)) > 0, "no name under the palette");
                game_->key(QStringLiteral("Right"));
                expectFocus(1, 2, cellText(1, 2, QStringLiteral("ว่าง")));
                if (QTest::currentTestFailed())
                    return;
            }
        }
        Answer answer;
        readResult(line, guess, &answer);
        if (QTest::currentTestFailed())
            return;
        lines.append({guess, answer});
        won = answer.exact == 4;
        if (won)
            break;
        // The pegs a sighted player sees say the same.
        const Shot pegged = waitForScreen(QStringLiteral("line%1-pegs").arg(line),
                                          [&](const Shot& s) {
            return readAnswer(s, line) == answer;
        });
        QVERIFY2(readAnswer(pegged, line) == answer,
                 qPrintable(QStringLiteral("the pegs of line %1 do not show \"%2\"")
                                .arg(line).arg(nameAt(bus_->tree(kApp), layout::peg(line, 0),
                                                      QStringLiteral("notification")))));
        solver.add(guess, answer);
        QVERIFY2(solver.remaining() > 0, "the results on the bus contradict each other");
        expectFocus(line + 1, 0, cellText(line + 1, 0, QStringLiteral("ว่าง")));
        if (QTest::currentTestFailed())
            return;
    }

    // The win message as the screen reader meets it: an alert with the text and a focused
    // Thai button.
    const AccessibleTree ending = bus_->waitForTree(kApp, [](const AccessibleTree& t) {
        return !t.withRole(QStringLiteral("alert")).isEmpty();
    }, 5000);
    const QList<const AccessibleNode*> alerts = ending.withRole(QStringLiteral("alert"));
    QVERIFY2(alerts.size() == 1, qPrintable(ending.dump()));
    QCOMPARE(alerts[0]->name, kApp);
    QStringList texts;
    const AccessibleNode* button = nullptr;
    for (const AccessibleNode* node : ending.inside(alerts[0])) {
        if (node->role == u"label")
            texts << node->name;
        if (node->role == u"push button") {
            QVERIFY2(!button, "the win message has more than one button");
            button = node;
        }
    }
    QCOMPARE(texts, QStringList{kWinText});
    QVERIFY2(button, "the win message has no button");
    QCOMPARE(button->name, QStringLiteral("ตกลง"));
    QVERIFY(button->has(QStringLiteral("focused")));
    const QString box = game_->waitForDialog(5000);
    QVERIFY2(!box.isEmpty(), "no message box on the screen");
    shoot(QStringLiteral("win-message"));
    game_->keyToWindow(box, QStringLiteral("Return"));
    QVERIFY2(game_->waitForWindowGone(box, 3000), "Return did not close the win message");
    const AccessibleTree after = bus_->waitForTree(kApp, [](const AccessibleTree& t) {
        return t.withRole(QStringLiteral("alert")).isEmpty();
    }, 3000);
    QVERIFY2(after.withRole(QStringLiteral("alert")).isEmpty(),
             "the win message is still on the bus");
    // Once the message is closed: the winning line's last piece and result, then the win with
    // its lines and time, then the code.
    const QString winNotice = expectNotice([&](const QString& n) {
        return n.startsWith(lastNews_ + QStringLiteral(". พบรหัสใน %1 แถว เวลา ")
                                           .arg(lines.size()));
    }, lastNews_ + QStringLiteral(". พบรหัสใน..."), 5000);
    if (QTest::currentTestFailed())
        return;

    // The revealed code is the winning line, and every result read agrees with it; the code's
    // cell that has the focus reads the whole code, then itself.
    Code secret{};
    for (int s = 0; s < 4; ++s) {
        QString name = nameAt(after, layout::cell(9, s), QStringLiteral("list item"));
        if (name.startsWith(u"รหัสลับ"))
            name = name.section(QStringLiteral(": "), -1);
        secret[s] = pieceNamed(name);
        QVERIFY2(secret[s] >= 0,
                 qPrintable(QStringLiteral("secret cell %1 reads \"%2\"").arg(s).arg(name)));
    }
    QVERIFY2(secret == guess,
             qPrintable(QStringLiteral("the secret reads %1, the winning line was %2")
                            .arg(namesOf(secret), namesOf(guess))));
    QVERIFY2(winNotice.contains(QStringLiteral("รหัสลับ: ") + QStringList{pieceNames_[secret[0]],
                 pieceNames_[secret[1]], pieceNames_[secret[2]], pieceNames_[secret[3]]}
                 .join(QStringLiteral(", "))),
             qPrintable(winNotice));
    for (const auto& [code, answer] : lines)
        QVERIFY2(scoreGuess(code, secret) == answer,
                 qPrintable(QStringLiteral("the bus said %1 red, %2 in all for %3 against %4")
                                .arg(answer.exact).arg(answer.common)
                                .arg(namesOf(code), namesOf(secret))));

    // The clock reads as minutes and seconds of the game and of the line.
    const QString clock = nameAt(after, layout::kLblTime, QStringLiteral("label"));
    const QRegularExpression form(QStringLiteral("^(\\d\\d):(\\d\\d) \\[(\\d\\d):(\\d\\d)\\]$"));
    const QRegularExpressionMatch m = form.match(clock);
    QVERIFY2(m.hasMatch(), qPrintable(QStringLiteral("the clock reads \"%1\"").arg(clock)));
    const int seconds = m.captured(1).toInt() * 60 + m.captured(2).toInt();
    const int lineSeconds = m.captured(3).toInt() * 60 + m.captured(4).toInt();
    QVERIFY2(seconds >= 1 && seconds * 1000 <= played.elapsed() && lineSeconds <= seconds,
             qPrintable(QStringLiteral("the clock reads %1 after %2 ms")
                            .arg(clock).arg(played.elapsed())));

    // The frame has gone with the game.
    const Shot over = waitForScreen(QStringLiteral("after-win"), [](const Shot& s) {
        for (int line = 1; line <= 8; ++line)
            for (int i = 0; i < 4; ++i)
                if (frameOn(s, line, i) == kFrameRing)
                    return false;
        return true;
    });
    for (int line = 1; line <= 8; ++line)
        for (int i = 0; i < 4; ++i)
            QVERIFY2(frameOn(over, line, i) < kFrameRing,
                     qPrintable(QStringLiteral("line %1 cell %2 is still framed")
                                    .arg(line).arg(i)));
}

void TestE2eKeyboard::thaiLayoutTopRow()
{
    // On the Thai layout the keys 1 to 8 of the top row type Thai letters and still place the
    // pieces of slots 0 to 7; back on the English layout the digits place them again.
    bool ok = false;
    desktop_->run(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), QStringLiteral("th")},
                  &ok);
    QVERIFY2(ok, "setxkbmap could not load the Thai keyboard layout");
    // xdotool types a keysym on the key that has it; these must be the top row's, unshifted,
    // or it would press other keys (or remap a spare one) and test nothing of the top row.
    const QString keymap = QString::fromLocal8Bit(
        desktop_->run(QStringLiteral("xkbcomp"),
                      {QStringLiteral("-xkb"), desktop_->display(), QStringLiteral("-")}, &ok));
    QVERIFY2(ok, "xkbcomp could not read the keymap");
    for (int i = 0; i < 8; ++i) {
        const QRegularExpression key(
            QStringLiteral("key <AE0%1> \\{\\s*\\[\\s*(\\w+)\\s*,").arg(i + 1));
        QCOMPARE(key.match(keymap).captured(1), kThaiTopRow[i]);
    }

    game_->key(QStringLiteral("F2"));
    expectFocus(1, 0, cellText(1, 0, QStringLiteral("ว่าง")));
    if (QTest::currentTestFailed())
        return;
    // Three pieces at a time, taken back each time, so that no line is ever scored.
    const QList<QList<int>> rounds{{0, 1, 2}, {3, 4, 5}, {6, 7}};
    for (const QList<int>& pieces : rounds) {
        for (int slot : pieces)
            game_->key(kThaiTopRow[slot]);
        const int next = static_cast<int>(pieces.size());
        expectPlaced(1, next - 1, pieceNames_[pieces.last()], next);
        if (QTest::currentTestFailed())
            return;
        const AccessibleTree tree = bus_->tree(kApp);
        for (int i = 0; i < next; ++i)
            QVERIFY2(nameAt(tree, layout::cell(1, i), QStringLiteral("list item"))
                         == pieceNames_[pieces[i]],
                     qPrintable(QStringLiteral("%1 did not place %2 in cell %3")
                                    .arg(kThaiTopRow[pieces[i]], pieceNames_[pieces[i]]).arg(i)));
        shoot(QStringLiteral("thai-keys-%1").arg(pieces.first() + 1));
        for (int i = 0; i < next; ++i)
            game_->key(QStringLiteral("BackSpace"));
        // The last take-back reads the piece that went back, then the cell it left empty.
        expectFocus(1, 0, cellText(1, 0, QStringLiteral("ว่าง")));
        if (QTest::currentTestFailed())
            return;
        expectNotice(QStringLiteral("เอาคืน: ") + pieceNames_[pieces.first()] + QStringLiteral(". ")
                     + cellText(1, 0, QStringLiteral("ว่าง")));
        if (QTest::currentTestFailed())
            return;
    }

    desktop_->run(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), QStringLiteral("us")},
                  &ok);
    QVERIFY2(ok, "setxkbmap could not load the English layout again");
    game_->key(QStringLiteral("8"));
    expectPlaced(1, 0, pieceNames_[7], 1);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(nameAt(bus_->tree(kApp), layout::cell(1, 0), QStringLiteral("list item")),
             pieceNames_[7]);
}

AccessibleTree TestE2eKeyboard::tabFrom(const QString& from)
{
    game_->key(QStringLiteral("Tab"));
    return bus_->waitForTree(kApp, [&](const AccessibleTree& t) {
        const AccessibleNode* f = t.focused();
        return f && f->name != from;
    }, 3000);
}

void TestE2eKeyboard::typeLine(int line, const Code& code, Answer* answer, bool ends)
{
    for (int piece : code)
        game_->key(QString::number(piece + 1));
    readResult(line, code, answer, ends);
}

void TestE2eKeyboard::boardReadBackByKeys()
{
    // Three lines by keys, then the arrows read them back: Down reads each earlier line whole
    // with its result, Up comes back to the current line, the palette below line 1 reads each
    // slot, a digit there places its piece, F3 reads the clock. The frame follows onto a scored
    // line and the palette. Giving up puts the focus on the revealed code and tells it; the
    // arrows read the board and the code, and Tab reaches only what the player sees.
    game_->key(QStringLiteral("F2"));
    expectFocus(1, 0, cellText(1, 0, QStringLiteral("ว่าง")));
    if (QTest::currentTestFailed())
        return;
    // Line 1 is the solver's first guess; lines 2 and 3 are codes that its answer rules out,
    // so that none of them can win.
    std::array<Code, 3> codes{Solver().next()};
    std::array<Answer, 3> answers{};
    typeLine(1, codes[0], &answers[0]);
    if (QTest::currentTestFailed())
        return;
    if (answers[0].exact == 4)
        QSKIP("the first line found the code; there is nothing to read back");
    const std::vector<Code> others = ruledOut(codes[0], answers[0], 2);
    codes[1] = others[0];
    codes[2] = others[1];
    for (int line = 2; line <= 3; ++line) {
        expectFocus(line, 0, cellText(line, 0, QStringLiteral("ว่าง")));
        if (QTest::currentTestFailed())
            return;
        typeLine(line, codes[line - 1], &answers[line - 1]);
        if (QTest::currentTestFailed())
            return;
    }
    expectFocus(4, 0, cellText(4, 0, QStringLiteral("ว่าง")));
    if (QTest::currentTestFailed())
        return;

    auto whole = [&](int line) {
        const Code& code = codes[line - 1];
        QStringList names;
        for (int piece : code)
            names << pieceNames_[piece];
        return QStringLiteral("แถว %1: %2; แดง %3 เหลือง %4")
            .arg(line)
            .arg(names.join(QStringLiteral(", ")))
            .arg(answers[line - 1].exact)
            .arg(answers[line - 1].common - answers[line - 1].exact);
    };
    auto arriving = [&](int line, int cell) {
        return whole(line) + QStringLiteral(". ")
            + cellText(line, cell, pieceNames_[codes[line - 1][cell]]);
    };
    game_->key(QStringLiteral("Down"));
    expectFocus(3, 0, arriving(3, 0));
    game_->key(QStringLiteral("Down"));
    expectFocus(2, 0, arriving(2, 0));
    if (QTest::currentTestFailed())
        return;
    const Shot onLine2 = waitForScreen(QStringLiteral("frame-on-line-2"), [](const Shot& s) {
        return frameOn(s, 2, 0) == kFrameRing;
    });
    QCOMPARE(frameOn(onLine2, 2, 0), kFrameRing);
    QCOMPARE(frameOn(onLine2, 4, 0), 0);
    game_->key(QStringLiteral("Right"));
    expectFocus(2, 1, cellText(2, 1, pieceNames_[codes[1][1]]));
    game_->key(QStringLiteral("Up"));
    expectFocus(3, 1, arriving(3, 1));
    game_->key(QStringLiteral("Up"));
    expectFocus(4, 1, cellText(4, 1, QStringLiteral("ว่าง")));
    if (QTest::currentTestFailed())
        return;

    // Down to the palette, along it, and a digit from there.
    for (const char* key : {"Left", "Down", "Down", "Down", "Down"})
        game_->key(QLatin1String(key));
    const QString slot1 = QStringLiteral("ตัวละคร 1: ") + pieceNames_[0];
    expectFocusAt(layout::slot(0), slot1);
    if (QTest::currentTestFailed())
        return;
    const Shot onPalette = waitForScreen(QStringLiteral("frame-on-palette"), [](const Shot& s) {
        return frameOn(s, layout::slot(0)) == kFrameRing;
    });
    QCOMPARE(frameOn(onPalette, layout::slot(0)), kFrameRing);
    QCOMPARE(frameOn(onPalette, 1, 0), 0);
    game_->key(QStringLiteral("Right"));
    game_->key(QStringLiteral("Right"));
    expectFocusAt(layout::slot(2), QStringLiteral("ตัวละคร 3: ") + pieceNames_[2]);
    game_->key(QStringLiteral("3"));
    expectPlaced(4, 0, pieceNames_[2], 1);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(nameAt(bus_->tree(kApp), layout::cell(4, 0), QStringLiteral("list item")),
             pieceNames_[2]);
    // Back on the palette at the slot it left, whose piece is now on the board.
    for (const char* key : {"Down", "Down", "Down", "Down"})
        game_->key(QLatin1String(key));
    expectFocusAt(layout::slot(2),
                  QStringLiteral("ตัวละคร 3: ") + pieceNames_[2] + QStringLiteral(" อยู่บนกระดาน"));
    if (QTest::currentTestFailed())
        return;

    // The clock, read out as a notice.
    game_->key(QStringLiteral("F3"));
    const QRegularExpression clockForm(QStringLiteral("^เวลา \\d\\d:\\d\\d แถวนี้ 00:\\d\\d$"));
    const bool heard = bus_->waitForEvent([&](const AccessibleEvent& e) {
        return e.type == u"object:state-changed:showing" && e.detail == 1
            && e.role == u"notification" && clockForm.match(e.name).hasMatch();
    }, 3000);
    QVERIFY2(heard, "F3 read no clock");
    game_->key(QStringLiteral("Up"));
    expectFocus(1, 1, arriving(1, 1)); // the cell of the current line, kept
    if (QTest::currentTestFailed())
        return;

    // Give up by Tab and Space; the loss message closes with Return.
    game_->key(QStringLiteral("Tab"));
    const AccessibleTree tabbed = bus_->waitForTree(kApp, [](const AccessibleTree& t) {
        const AccessibleNode* f = t.focused();
        return f && f->name == u"ยอมแพ้";
    }, 3000);
    QVERIFY2(tabbed.focused() && tabbed.focused()->name == u"ยอมแพ้", "Tab did not reach ยอมแพ้");
    game_->key(QStringLiteral("space"));
    closeEndingByReturn(QStringLiteral("loss"));
    if (QTest::currentTestFailed())
        return;

    // After the game the focus is on the revealed code, over the cell it stood on, and one
    // notice says the game was given up and what the code was.
    expectNotice([](const QString& n) { return n.startsWith(u"ยอมแพ้. รหัสลับ: "); },
                 QStringLiteral("ยอมแพ้. รหัสลับ: ..."), 5000);
    if (QTest::currentTestFailed())
        return;
    const QRegularExpression codeForm(
        QStringLiteral("^รหัสลับ: (\\S+), (\\S+), (\\S+), (\\S+)\\. รหัสลับ ช่อง 2: (\\S+)$"));
    auto codeFocused = [&](const AccessibleTree& t) {
        const AccessibleNode* f = t.focused();
        return f && codeForm.match(f->name).hasMatch();
    };
    QVERIFY2(codeFocused(bus_->waitForTree(kApp, codeFocused, 5000)),
             "the focus is not on the revealed code");
    // Down reads line 3 and line 2, whole, read-only; Up comes back to the code.
    game_->key(QStringLiteral("Down"));
    expectFocus(3, 1, arriving(3, 1));
    game_->key(QStringLiteral("Down"));
    expectFocus(2, 1, arriving(2, 1));
    game_->key(QStringLiteral("Up"));
    expectFocus(3, 1, arriving(3, 1));
    if (QTest::currentTestFailed())
        return;
    game_->key(QStringLiteral("Up"));
    const AccessibleTree onCode = bus_->waitForTree(kApp, codeFocused, 5000);
    const AccessibleNode* focused = onCode.focused();
    QVERIFY2(focused && codeForm.match(focused->name).hasMatch(),
             qPrintable(focused ? focused->name : QStringLiteral("no focus")));
    QCOMPARE(focused->extents, layout::cell(9, 1).translated(game_->central()));
    const QRegularExpressionMatch m = codeForm.match(focused->name);
    Code secret{};
    for (int s = 0; s < 4; ++s) {
        secret[s] = pieceNamed(m.captured(s + 1));
        QVERIFY2(secret[s] >= 0, qPrintable(m.captured(s + 1)));
        if (s != 1)
            QCOMPARE(nameAt(onCode, layout::cell(9, s), QStringLiteral("list item")),
                     m.captured(s + 1));
    }
    QCOMPARE(m.captured(5), m.captured(2));
    for (int line = 0; line < 3; ++line)
        QVERIFY(scoreGuess(codes[line], secret) == answers[line]);
    game_->key(QStringLiteral("Right"));
    expectFocusAt(layout::cell(9, 2),
                  QStringLiteral("รหัสลับ ช่อง 3: ") + pieceNames_[secret[2]]);
    if (QTest::currentTestFailed())
        return;
    // No frame after the game, wherever the selection reads.
    QCOMPARE(frameOn(shoot(QStringLiteral("reading-the-code")), layout::cell(9, 2)), 0);

    // Tab goes round what the player sees: the board's one stop and the start button.
    QString from = QStringLiteral("รหัสลับ ช่อง 3: ") + pieceNames_[secret[2]];
    for (int step = 0; step < 4; ++step) {
        const AccessibleTree t = tabFrom(from);
        const AccessibleNode* f = t.focused();
        QVERIFY2(f, "Tab left nothing focused");
        QVERIFY2(f->name == u"เริ่มเล่น" || f->name.startsWith(u"รหัสลับ"),
                 qPrintable(QStringLiteral("Tab reached \"%1\"").arg(f->name)));
        from = f->name;
    }
}

void TestE2eKeyboard::lateLine7LeavesOnlyWhatIsSeen()
{
    // Six lines by keys, then line 7 runs out of time: the game says ten seconds are left and
    // then that line 8 is gone, and covers it; line 7 completed late loses. Once the message is
    // closed, the focus is on line 7, Tab goes round what the player sees, and no cell of the
    // covered line 8 is ever read.
    game_->key(QStringLiteral("F2"));
    expectFocus(1, 0, cellText(1, 0, QStringLiteral("ว่าง")));
    if (QTest::currentTestFailed())
        return;
    const Code first = Solver().next();
    Answer answer;
    typeLine(1, first, &answer);
    if (QTest::currentTestFailed())
        return;
    if (answer.exact == 4)
        QSKIP("the first line found the code; no line can run out of time");
    const std::vector<Code> others = ruledOut(first, answer, 6);
    for (int line = 2; line <= 6; ++line) {
        expectFocus(line, 0, cellText(line, 0, QStringLiteral("ว่าง")));
        if (QTest::currentTestFailed())
            return;
        Answer a;
        typeLine(line, others[line - 2], &a);
        if (QTest::currentTestFailed())
            return;
    }
    expectFocus(7, 0, cellText(7, 0, QStringLiteral("ว่าง")));
    if (QTest::currentTestFailed())
        return;
    // Each piece of news as a screen reader hears it: a notice that shows, with its text.
    auto expectNews = [&](const QString& news, int timeoutMs) {
        if (bus_->waitForEvent([&](const AccessibleEvent& e) {
                return e.type == u"object:state-changed:showing" && e.detail == 1
                    && e.role == u"notification" && e.name == news;
            }, timeoutMs))
            return;
        QStringList seen;
        for (const AccessibleEvent& e : bus_->events())
            seen << e.role + u' ' + e.name;
        QFAIL(qPrintable(QStringLiteral("no \"%1\"; heard:\n").arg(news) + seen.join(u'\n')));
    };
    expectNews(QStringLiteral("เหลือ 10 วินาที"), 40000);
    if (QTest::currentTestFailed())
        return;
    // Line 8 goes while line 7 is played: line 7 is now the last.
    expectNews(QStringLiteral("แถว 8 หายไป. แถว 7 เป็นแถวสุดท้าย"), 12000);
    if (QTest::currentTestFailed())
        return;
    const Shot covered = waitForScreen(QStringLiteral("line-8-covered"), [](const Shot& s) {
        return isBlack(s.block(layout::cell(8, 0)));
    });
    QVERIFY2(isBlack(covered.block(layout::cell(8, 0))), "line 8 is not covered");

    Answer late;
    typeLine(7, others[5], &late, true);
    if (QTest::currentTestFailed())
        return;
    closeEndingByReturn(QStringLiteral("loss"));
    if (QTest::currentTestFailed())
        return;
    // Why it ended, after line 7's result, and the code; the focus is on the code.
    expectNotice([&](const QString& n) {
        return n.startsWith(lastNews_ + QStringLiteral(". แถว 8 หายไป ใช้ครบ 7 แถว. รหัสลับ: "));
    }, lastNews_ + QStringLiteral(". แถว 8 หายไป ใช้ครบ 7 แถว..."), 5000);
    if (QTest::currentTestFailed())
        return;
    const QRect codeCell = layout::cell(9, 3).translated(game_->central());
    const AccessibleTree onCodeTree = bus_->waitForTree(kApp, [&](const AccessibleTree& t) {
        const AccessibleNode* f = t.focused();
        return f && f->extents == codeCell;
    }, 5000);
    const AccessibleNode* onCodeNode = onCodeTree.focused();
    QVERIFY2(onCodeNode && onCodeNode->extents == codeCell
                 && onCodeNode->name.startsWith(u"รหัสลับ: "),
             qPrintable(onCodeTree.dump()));
    const QString onLine7 = onCodeNode->name;
    QStringList reached;
    for (int step = 0; step < 4; ++step) {
        const AccessibleTree t = tabFrom(reached.isEmpty() ? onLine7 : reached.last());
        const AccessibleNode* f = t.focused();
        reached << (f ? f->name : QStringLiteral("(nothing)"));
        for (int i = 0; i < 4; ++i)
            QVERIFY2(!f || f->extents != layout::cell(8, i).translated(game_->central()),
                     qPrintable(QStringLiteral("Tab reached line 8: \"%1\"").arg(f->name)));
    }
    QCOMPARE(reached, QStringList({QStringLiteral("เริ่มเล่น"), onLine7, QStringLiteral("เริ่มเล่น"),
                                   onLine7}));
    const AccessibleTree after = bus_->tree(kApp);
    for (int i = 0; i < 4; ++i)
        QVERIFY2(!nameAt(after, layout::cell(8, i), QStringLiteral("list item")).startsWith(u"แถว"),
                 "a cell of line 8 reads as a selection");
}

QTEST_GUILESS_MAIN(TestE2eKeyboard)
#include "e2e_keyboard.moc"
