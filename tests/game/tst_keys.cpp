// Keyboard play in the main window: the board's keys place and take back pieces through the
// same handlers as the mouse, move the selection, and show it only once they are used.
#include "game/form1.h"
#include "runtime/keys.h"
#include "runtime/picturebox.h"

#include "../support/form_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Fixture = FormFixture;

// One key as the player types it: to the widget that has the keyboard focus, from which Qt
// passes what it does not take on to the window.
void type(Fixture& f, const QString& key)
{
    QWidget* target = f.form.focusWidget() ? f.form.focusWidget() : &f.form;
    if (key == u"L")
        QTest::keyClick(target, Qt::Key_Left);
    else if (key == u"R")
        QTest::keyClick(target, Qt::Key_Right);
    else if (key == u"BS")
        QTest::keyClick(target, Qt::Key_Backspace);
    else if (key == u"DEL")
        QTest::keyClick(target, Qt::Key_Delete);
    else if (key.startsWith(u"KP")) // the keypad
        QTest::keyClick(target, Qt::Key(Qt::Key_0 + key.mid(2).toInt()), Qt::KeypadModifier);
    else if (key.startsWith(u"TH") || key.startsWith(u"STH")) { // a Thai digit, ๑ to ๘
        const bool shift = key.startsWith(u'S'); // as the Thai layout types them
        const QChar digit(0x0E50 + key.mid(shift ? 3 : 2).toInt());
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key(digit.unicode()), QString(digit),
                            shift ? Qt::ShiftModifier : Qt::NoModifier);
    } else if (key.startsWith(u"S")) // with Shift held
        QTest::keyClick(target, Qt::Key(Qt::Key_0 + key.mid(1).toInt()), Qt::ShiftModifier);
    else
        QTest::keyClick(target, Qt::Key(Qt::Key_0 + key.toInt()));
}

void typeAll(Fixture& f, const QString& keys)
{
    for (const QString& key : keys.split(u' ', Qt::SkipEmptyParts))
        type(f, key);
}

// Line 1 as "slot slot slot slot", '-' for an empty cell.
QString line1(const Fixture& f)
{
    QStringList cells;
    for (int i = 0; i < 4; ++i) {
        const int p = f.form.state().guess(1, i);
        cells << (p < 0 ? QStringLiteral("-") : QString::number(p));
    }
    return cells.join(u' ');
}

int framedCells(Fixture& f)
{
    int n = 0;
    for (int line = 1; line <= 9; ++line)
        for (PictureBox* cell : f.form.picLine(line))
            n += cell->isSelected() ? 1 : 0;
    return n;
}

} // namespace

class TstKeys : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void keysOnLine1_data();
    void keysOnLine1();
    void slotOfKey_data();
    void slotOfKey();
    void keysOutsideAGameDoNothing();
    void keysWhileALineWaitsToBeScored();
    void completedLineTakesTheMousePath();
    void selectionShowsOnlyOnceKeysAreUsed();
    void selectedFilledCellNamesItsPiece();
    void selectedCellIsReadAloud();

private:
    QTemporaryDir dir_;
};

void TstKeys::initTestCase()
{
    QVERIFY(dir_.isValid());
    QVERIFY(QDir::setCurrent(dir_.path()));
}

void TstKeys::keysOnLine1_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("line");  // line 1 afterwards, by palette slot
    QTest::addColumn<int>("selected"); // the selected cell afterwards
    QTest::newRow("a digit places its slot's piece and moves right") << "3" << "2 - - -" << 1;
    QTest::newRow("digits fill left to right") << "8 1 5" << "7 0 4 -" << 3;
    QTest::newRow("after the last cell, back to the leftmost empty one")
        << "R R 1 2" << "- - 0 1" << 0;
    QTest::newRow("the wrap skips filled cells") << "1 R R 2" << "0 - - 1" << 1;
    QTest::newRow("keypad digits") << "KP2 KP7" << "1 6 - -" << 2;
    QTest::newRow("Thai digits") << "TH4 TH6" << "3 5 - -" << 2;
    QTest::newRow("Thai digits typed with Shift") << "STH1 STH8" << "0 7 - -" << 2;
    QTest::newRow("a digit with Shift is no digit") << "S3" << "- - - -" << 0;
    QTest::newRow("9 and 0 are no slot") << "9 0" << "- - - -" << 0;
    QTest::newRow("a filled cell takes nothing") << "1 L 2" << "0 - - -" << 0;
    QTest::newRow("a piece already in the line stays") << "4 4" << "3 - - -" << 1;
    QTest::newRow("Left stops at the leftmost cell") << "L L" << "- - - -" << 0;
    QTest::newRow("Right stops at the rightmost cell") << "R R R R R" << "- - - -" << 3;
    QTest::newRow("Backspace on a filled cell takes its piece back")
        << "1 2 L BS" << "0 - - -" << 1;
    QTest::newRow("Backspace on an empty cell takes back the nearest on its left")
        << "1 R 2 R BS" << "0 - - -" << 2;
    QTest::newRow("Delete is Backspace") << "1 2 3 DEL" << "0 1 - -" << 2;
    QTest::newRow("Backspace with nothing on the left does nothing")
        << "R R 5 L L BS" << "- - 4 -" << 1;
    QTest::newRow("a piece taken back can be placed again") << "6 BS 6" << "5 - - -" << 1;
}

void TstKeys::keysOnLine1()
{
    // The board's keys on the first line, through the handlers of a drop and a double-click.
    QFETCH(QString, keys);
    QFETCH(QString, line);
    QFETCH(int, selected);
    Fixture f;
    f.form.mnuOptionItem_Click(0); // sound off: no cue between the keys
    f.form.cmdStart_Click();
    typeAll(f, keys);
    QCOMPARE(line1(f), line);
    QCOMPARE(f.form.selectedCell(), selected);
    QCOMPARE(f.form.state().nLine, 1);
    // The palette shows every piece that is not in the line, and none that is.
    for (int slot = 0; slot < 8; ++slot)
        QCOMPARE(f.form.picColor[slot]->picture().isNull(), line.contains(QString::number(slot)));
    QCOMPARE(f.form.focusWidget(), f.form.picLine(1)[selected]);
}

void TstKeys::slotOfKey_data()
{
    // A key as each window system reports it: X11 and Wayland number the keys as xkb does (the
    // top row's key 1 is 10, the keypad's 7 8 9 / 4 5 6 / 1 2 3 are 79..81, 83..85, 87..89),
    // Windows by scan code (key 1 is 2, the keypad's 1 is 0x4F).
    QTest::addColumn<QString>("platform");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("scanCode");
    QTest::addColumn<int>("slot");
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    for (const char* platform : {"xcb", "wayland", "wayland-egl"}) {
        auto row = [platform](const char* name) -> QTestData& {
            return QTest::addRow("%s: %s", platform, name) << QString::fromLatin1(platform);
        };
        row("Latin top row 1") << int(Qt::Key_1) << "1" << none << 10 << 0;
        row("Latin top row 8") << int(Qt::Key_8) << "8" << none << 17 << 7;
        row("Latin top row 3 with Shift") << int(Qt::Key_NumberSign) << "#" << shift << 12 << -1;
        row("Latin top row 1 with Ctrl") << int(Qt::Key_1) << "1" << ctrl << 10 << -1;
        row("Latin top row 9") << int(Qt::Key_9) << "9" << none << 18 << -1;
        row("Thai top row 1") << 0x0E45 << "ๅ" << none << 10 << 0;
        row("Thai top row 8") << 0x0E04 << "ค" << none << 17 << 7;
        row("Thai top row 8 with Shift types ๕") << 0x0E55 << "๕" << shift << 17 << -1;
        row("Thai top row 2 with Shift types ๑") << 0x0E51 << "๑" << shift << 11 << -1;
        row("Thai top row 9 with Shift types ๖") << 0x0E56 << "๖" << shift << 18 << -1;
        row("Thai minus key with Shift types ๘") << 0x0E58 << "๘" << shift << 20 << -1;
        row("French top row 1 types &") << int(Qt::Key_Ampersand) << "&" << none << 10 << 0;
        row("French top row 1 with Shift types 1") << int(Qt::Key_1) << "1" << shift << 10 << -1;
        row("keypad 7 with Num Lock, no keypad flag") << int(Qt::Key_7) << "7" << none << 79 << 6;
        row("keypad 2 with Num Lock") << int(Qt::Key_2) << "2" << keypad << 88 << 1;
        row("keypad 1 without Num Lock is End") << int(Qt::Key_End) << "" << none << 87 << -1;
        row("keypad 9 with Shift") << int(Qt::Key_PageUp) << "" << (shift | keypad) << 81 << -1;
    }
    auto windows = [](const char* name) -> QTestData& {
        return QTest::addRow("windows: %s", name) << QStringLiteral("windows");
    };
    windows("Latin top row 1") << int(Qt::Key_1) << "1" << none << 2 << 0;
    windows("Thai top row 8") << 0x0E04 << "ค" << none << 9 << 7;
    windows("Thai top row 8 with Shift types ๕") << 0x0E55 << "๕" << shift << 9 << -1;
    windows("keypad 3 with Num Lock") << int(Qt::Key_3) << "3" << keypad << 0x51 << 2;
    // Where the window system tells no place, the key's meaning alone counts.
    auto nowhere = [](const char* name) -> QTestData& {
        return QTest::addRow("offscreen: %s", name) << QStringLiteral("offscreen");
    };
    nowhere("digit 5") << int(Qt::Key_5) << "5" << none << 0 << 4;
    nowhere("Thai letter on the top row's place of 8") << 0x0E04 << "ค" << none << 17 << -1;
    nowhere("Thai digit ๕ with Shift") << 0x0E55 << "๕" << shift << 0 << 4;
    nowhere("Thai digit ๑") << 0x0E51 << "๑" << none << 0 << 0;
    nowhere("Thai digit ๙") << 0x0E59 << "๙" << shift << 0 << -1;
    nowhere("digit 3 with Shift") << int(Qt::Key_3) << "3" << shift << 0 << -1;
}

void TstKeys::slotOfKey()
{
    // Where the window system tells a key's place, the top row's keys 1 to 8 place their slots
    // by place alone, on any layout, and nothing with Shift; elsewhere the digits count.
    QFETCH(QString, platform);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, scanCode);
    QFETCH(int, slot);
    const QKeyEvent press(QEvent::KeyPress, key, modifiers, quint32(scanCode), 0, 0, text);
    QCOMPARE(paletteSlotForKey(press, platform), slot);
}

void TstKeys::keysOutsideAGameDoNothing()
{
    // Before the first game and after one, the board's keys change nothing and show nothing.
    Fixture f;
    typeAll(f, QStringLiteral("1 R 2 BS"));
    QCOMPARE(framedCells(f), 0);
    QVERIFY(!f.form.picColor[0]->picture().isNull());
    QVERIFY(f.form.picLine(1)[0]->picture().isNull());

    f.form.cmdStart_Click();
    typeAll(f, QStringLiteral("1 2"));
    f.form.cmdHint_Click();
    const GameState after = f.form.state();
    typeAll(f, QStringLiteral("BS 3 L"));
    QCOMPARE(f.form.state().nGuess, after.nGuess);
    QCOMPARE(framedCells(f), 0);
}

void TstKeys::keysWhileALineWaitsToBeScored()
{
    // The fourth piece completes the line; until it has been scored no key moves anything.
    Fixture f;
    f.form.mnuOptionItem_Click(0);
    f.form.cmdStart_Click();
    const auto wrong = missingPieces(f.form.state());
    for (int i = 0; i < 4; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_1 + wrong[i], Qt::NoModifier);
        QVERIFY(f.form.boardKey(&press)); // no events processed in between
    }
    const GameState full = f.form.state();
    for (int key : {int(Qt::Key_Backspace), int(Qt::Key_Left), int(Qt::Key_1 + wrong[0])}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        f.form.boardKey(&press);
    }
    QCOMPARE(f.form.state().nGuess, full.nGuess);
    QCoreApplication::processEvents(); // now the line is scored
    QCOMPARE(f.form.state().nLine, 2);
    QCOMPARE(f.form.selectedCell(), 0);
}

void TstKeys::completedLineTakesTheMousePath()
{
    // A line completed by keys is scored like a fourth drop: guess cue, pegs, the palette back,
    // the next line with the selection at its left, the result read out; a right line wins.
    Fixture f;
    f.form.cmdStart_Click();
    const auto wrong = missingPieces(f.form.state());
    f.log.clear();
    for (int p : wrong)
        type(f, QString::number(p + 1));
    QCoreApplication::processEvents();
    QCOMPARE(f.log.matching("mci:open"), QStringList({"mci:open waveaudio!guess.wav alias sound"}));
    QCOMPARE(f.form.state().nLine, 2);
    QCOMPARE(f.form.selectedCell(), 0);
    QCOMPARE(f.form.focusWidget(), f.form.picLine(2)[0]);
    QCOMPARE(f.form.imgAns(1)[0]->accessibleName(), QStringLiteral("แถว 1: แดง 0 เหลือง 0"));
    for (int i = 0; i < 8; ++i)
        QVERIFY(!f.form.picColor[i]->picture().isNull());

    f.log.clear();
    for (int p : f.form.state().nSecret)
        type(f, QString::number(p + 1));
    QCoreApplication::processEvents();
    QCOMPARE(f.log.matching("msg:"),
             QStringList({"msg:Tovrask|info|เก่งจริง ๆ ลองเล่นอีกทีซิ จะเก่งจริงหรือเปล่า"}));
    QVERIFY(!f.form.state().bPlaying);
    QCOMPARE(f.form.imgAns(2)[0]->accessibleName(), QStringLiteral("แถว 2: แดง 4 เหลือง 0"));
    QCOMPARE(framedCells(f), 0);
}

void TstKeys::selectionShowsOnlyOnceKeysAreUsed()
{
    // A game played with the mouse shows no frame; the first board key shows it on the
    // selected cell, the game's end takes it away, and the next game starts without it.
    Fixture f;
    f.form.mnuOptionItem_Click(0);
    f.form.cmdStart_Click();
    QVERIFY(f.form.picLine_DragDrop(1, 2, 5)); // the mouse's way in
    QCOMPARE(framedCells(f), 0);
    type(f, QStringLiteral("R"));
    QCOMPARE(framedCells(f), 1);
    QVERIFY(f.form.picLine(1)[1]->isSelected());
    type(f, QStringLiteral("2"));
    QVERIFY(f.form.picLine(1)[3]->isSelected()); // cell 2 holds the mouse's piece
    f.form.cmdHint_Click();
    QCOMPARE(framedCells(f), 0);
    f.form.cmdStart_Click();
    QCOMPARE(framedCells(f), 0);
    QCOMPARE(f.form.selectedCell(), 0);
}

void TstKeys::selectedFilledCellNamesItsPiece()
{
    // Resting the selection on a filled cell shows its piece's name under the palette, as the
    // pointer does; an empty cell leaves the name as it was.
    Fixture f;
    f.form.mnuOptionItem_Click(0);
    f.form.cmdStart_Click();
    typeAll(f, QStringLiteral("3 5"));
    QCOMPARE(f.form.Label2->text(), QString());
    type(f, QStringLiteral("L"));
    QCOMPARE(f.form.Label2->text(), QStringLiteral("Mivette"));
    type(f, QStringLiteral("L"));
    QCOMPARE(f.form.Label2->text(), QStringLiteral("Quenna"));
    type(f, QStringLiteral("R"));
    type(f, QStringLiteral("R")); // empty
    QCOMPARE(f.form.Label2->text(), QStringLiteral("Mivette"));
}

void TstKeys::selectedCellIsReadAloud()
{
    // The selected cell's accessible name tells its line, its cell and its piece; the cell the
    // selection left goes back to its piece's name.
    Fixture f;
    f.form.mnuOptionItem_Click(0);
    f.form.cmdStart_Click();
    QCOMPARE(f.form.picLine(1)[0]->accessibleName(), QStringLiteral("แถว 1 ช่อง 1: ว่าง"));
    type(f, QStringLiteral("3"));
    QCOMPARE(f.form.picLine(1)[0]->accessibleName(), QStringLiteral("Quenna"));
    // Only the cell itself: what the key did is news, told once, and not kept here.
    QCOMPARE(f.form.picLine(1)[1]->accessibleName(), QStringLiteral("แถว 1 ช่อง 2: ว่าง"));
    type(f, QStringLiteral("L"));
    QCOMPARE(f.form.picLine(1)[0]->accessibleName(), QStringLiteral("แถว 1 ช่อง 1: Quenna"));
    QCOMPARE(f.form.picLine(1)[1]->accessibleName(), QString());
}

QTEST_MAIN(TstKeys)
#include "tst_keys.moc"
