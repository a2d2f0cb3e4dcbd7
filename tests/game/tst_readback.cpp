// Reading the board back by ear: the arrows over the scored lines, the palette and the revealed
// code, edits that always act on the current line, the clock key, and the news of the clocks.
#include "game/form1.h"
#include "rules/selection.h"
#include "rules/texts.h"
#include "runtime/picturebox.h"

#include "../support/form_fixture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Fixture = FormFixture;

// One key as the player types it, to the widget that has the keyboard focus: U D L R for the
// arrows, BS, DEL, F2, F3, or a digit.
void type(Fixture& f, const QString& key)
{
    static const QHash<QString, Qt::Key> named{
        {QStringLiteral("U"), Qt::Key_Up},           {QStringLiteral("D"), Qt::Key_Down},
        {QStringLiteral("L"), Qt::Key_Left},         {QStringLiteral("R"), Qt::Key_Right},
        {QStringLiteral("BS"), Qt::Key_Backspace},   {QStringLiteral("DEL"), Qt::Key_Delete},
        {QStringLiteral("F3"), Qt::Key_F3},          {QStringLiteral("F2"), Qt::Key_F2}};
    QWidget* target = f.form.focusWidget() ? f.form.focusWidget() : &f.form;
    QTest::keyClick(target, named.value(key, Qt::Key(Qt::Key_0 + key.toInt())));
}

void typeAll(Fixture& f, const QString& keys)
{
    for (const QString& key : keys.split(u' ', Qt::SkipEmptyParts))
        type(f, key);
}

// A game with sound off whose first three lines are scored, each with the same four pieces that
// are not in the code; line 4 is current.
void threeScoredLines(Fixture& f)
{
    f.form.mnuOptionItem_Click(0);
    f.form.cmdStart_Click();
    const auto wrong = missingPieces(f.form.state());
    for (int line = 1; line <= 3; ++line) {
        for (int i = 0; i < 4; ++i)
            QVERIFY(f.form.picLine_DragDrop(line, i, wrong[i]));
        QCoreApplication::processEvents();
    }
    QCOMPARE(f.form.state().nLine, 4);
}

QString where(const Selection& at)
{
    switch (at.place) {
    case Selection::Place::Palette:
        return QStringLiteral("palette %1").arg(at.slot);
    case Selection::Place::Code:
        return QStringLiteral("code %1").arg(at.cell);
    case Selection::Place::Line:
        break;
    }
    return QStringLiteral("line %1 cell %2").arg(at.line).arg(at.cell);
}

PictureBox* boxOf(Fixture& f, const Selection& at)
{
    switch (at.place) {
    case Selection::Place::Palette:
        return f.form.picColor[at.slot];
    case Selection::Place::Code:
        return f.form.picLine(9)[at.cell];
    case Selection::Place::Line:
        break;
    }
    return f.form.picLine(at.line)[at.cell];
}

// Line N as "slot slot slot slot", '-' for an empty cell.
QString lineOf(const Fixture& f, int line)
{
    QStringList cells;
    for (int i = 0; i < 4; ++i) {
        const int p = f.form.state().guess(line, i);
        cells << (p < 0 ? QStringLiteral("-") : QString::number(p));
    }
    return cells.join(u' ');
}

int framed(Fixture& f)
{
    int n = 0;
    for (int line = 1; line <= 9; ++line)
        for (PictureBox* cell : f.form.picLine(line))
            n += cell->isSelected() ? 1 : 0;
    for (PictureBox* slot : f.form.picColor)
        n += slot->isSelected() ? 1 : 0;
    return n;
}

} // namespace

class TstReadback : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void moves_data();
    void moves();
    void editsActOnTheCurrentLine_data();
    void editsActOnTheCurrentLine();
    void editsAreHeard_data();
    void editsAreHeard();
    void texts_data();
    void texts();
    void selectedSlotThroughAnEnding();
    void readsBackAfterGivingUpALineNotYetScored();
    void clockKeyReadsTheClockAsShown();
    void clockNewsOncePerLine();

private:
    QTemporaryDir dir_;
};

void TstReadback::initTestCase()
{
    QVERIFY(dir_.isValid());
    QVERIFY(QDir::setCurrent(dir_.path()));
}

void TstReadback::moves_data()
{
    QTest::addColumn<bool>("over");   // the game was given up on line 4 first
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("where"); // where the selection is afterwards
    QTest::addColumn<QString>("name");  // how its box's name begins
    QTest::newRow("Down goes to the line played before, whole")
        << false << "D" << "line 3 cell 0" << "แถว 3: ";
    QTest::newRow("Down again") << false << "D D" << "line 2 cell 0" << "แถว 2: ";
    QTest::newRow("Left and Right read a scored line's cells")
        << false << "D R" << "line 3 cell 1" << "แถว 3 ช่อง 2: ";
    QTest::newRow("Up and Down keep the cell") << false << "R R D D" << "line 2 cell 2"
                                               << "แถว 2: ";
    QTest::newRow("Up goes back to the current line")
        << false << "D D U U" << "line 4 cell 0" << "แถว 4 ช่อง 1: ว่าง";
    QTest::newRow("Up skips the lines not played") << false << "U" << "line 4 cell 0"
                                                   << "แถว 4 ช่อง 1: ว่าง";
    QTest::newRow("Down from line 1 onto the palette")
        << false << "D D D D" << "palette 0" << "ตัวละคร 1: ";
    QTest::newRow("Right along the palette") << false << "D D D D R R R" << "palette 3"
                                             << "ตัวละคร 4: ";
    QTest::newRow("the palette's left end") << false << "D D D D L" << "palette 0"
                                            << "ตัวละคร 1: ";
    QTest::newRow("the palette's right end")
        << false << "D D D D R R R R R R R R R" << "palette 7" << "ตัวละคร 8: ";
    QTest::newRow("nothing below the palette") << false << "D D D D D" << "palette 0"
                                               << "ตัวละคร 1: ";
    QTest::newRow("Up from the palette to the cell above the slot, not the cell left")
        << false << "R R D D D D R U" << "line 1 cell 0" << "แถว 1: ";
    QTest::newRow("Up from slot 3 to cell 2") << false << "D D D D R R U" << "line 1 cell 1"
                                              << "แถว 1: ";
    QTest::newRow("Up from slot 5 to cell 3") << false << "D D D D R R R R U" << "line 1 cell 2"
                                              << "แถว 1: ";
    QTest::newRow("Up from slot 6 to cell 4") << false << "D D D D R R R R R U"
                                              << "line 1 cell 3" << "แถว 1: ";
    QTest::newRow("no code while the game runs") << false << "D U U U" << "line 4 cell 0"
                                                 << "แถว 4 ช่อง 1: ";
    QTest::newRow("after the game: on the code") << true << "" << "code 2" << "รหัสลับ: ";
    QTest::newRow("after the game: the code's cells")
        << true << "R" << "code 3" << "รหัสลับ ช่อง 4: ";
    QTest::newRow("after the game: Down to the last scored line")
        << true << "D" << "line 3 cell 2" << "แถว 3: ";
    QTest::newRow("after the game: Up to the code again")
        << true << "D L U" << "code 1" << "รหัสลับ: ";
    QTest::newRow("after the game: Up stops at the code") << true << "U U" << "code 2"
                                                          << "รหัสลับ: ";
    QTest::newRow("after the game: the palette")
        << true << "D D D D R" << "palette 1" << "ตัวละคร 2: ";
    QTest::newRow("after the game: Up from the palette")
        << true << "D D D D R R R R R R R U" << "line 1 cell 3" << "แถว 1: ";
}

void TstReadback::moves()
{
    // The arrows take the selection and the keyboard focus over the scored lines, the current
    // line and the palette, and after the game over the revealed code; its box carries the
    // name a screen reader speaks, and the frame shows only while the game runs.
    QFETCH(bool, over);
    QFETCH(QString, keys);
    Fixture f;
    threeScoredLines(f);
    if (over) {
        typeAll(f, QStringLiteral("R R 1 L")); // an unfinished line 4, the selection on cell 2
        f.form.cmdHint_Click();
    }
    const GameState before = f.form.state();
    typeAll(f, keys);
    const Selection& at = f.form.selection();
    QTEST(where(at), "where");
    PictureBox* box = boxOf(f, at);
    QCOMPARE(f.form.focusWidget(), box);
    QFETCH(QString, name);
    QVERIFY2(box->accessibleName().startsWith(name), qPrintable(box->accessibleName()));
    QCOMPARE(framed(f), over ? 0 : 1);
    QCOMPARE(box->isSelected(), !over);
    QCOMPARE(f.form.state().nGuess, before.nGuess);
}

void TstReadback::editsActOnTheCurrentLine_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("line4"); // line 4 afterwards, by palette slot
    QTest::addColumn<QString>("where");
    QTest::newRow("a digit on a scored line goes into the current line's cell")
        << "1 D R 2" << "0 1 - -" << "line 4 cell 2";
    QTest::newRow("a refused digit on a scored line still brings the selection back")
        << "1 D D 1" << "0 - - -" << "line 4 cell 1";
    QTest::newRow("Backspace on a scored line takes back from the current line")
        << "1 2 D BS" << "0 - - -" << "line 4 cell 1";
    QTest::newRow("Delete on a scored line, from the current line's selected cell")
        << "1 2 L D R DEL" << "0 - - -" << "line 4 cell 1";
    QTest::newRow("a digit on the palette places that digit's piece")
        << "D D D D R R 5" << "4 - - -" << "line 4 cell 1";
    QTest::newRow("Backspace on the palette") << "3 D D D D BS" << "- - - -" << "line 4 cell 0";
}

void TstReadback::editsActOnTheCurrentLine()
{
    // A scored line never changes: a digit, Backspace or Delete away from the current line acts
    // on the current line's selected cell, and the selection goes back there.
    QFETCH(QString, keys);
    Fixture f;
    threeScoredLines(f);
    const GameState before = f.form.state();
    typeAll(f, keys);
    QTEST(lineOf(f, 4), "line4");
    QTEST(where(f.form.selection()), "where");
    QCOMPARE(f.form.focusWidget(), boxOf(f, f.form.selection()));
    for (int line = 1; line <= 3; ++line) {
        QCOMPARE(lineOf(f, line), lineOf(f, 1));
        for (int i = 0; i < 4; ++i)
            QVERIFY(!f.form.picLine(line)[i]->picture().isNull());
    }
    QCOMPARE(f.form.state().nGuess[0][0], before.nGuess[0][0]);
}

void TstReadback::editsAreHeard_data()
{
    // The code is Mivette, Vai-Sen, Pock, Hestral: slots 1 to 4 score nothing, 5 to 8 never win.
    QTest::addColumn<QString>("keys");     // "tickN" lets N seconds pass, "drop:C:S" drops slot S on cell C
    QTest::addColumn<QString>("name");     // the focus's name after the last key
    QTest::addColumn<QStringList>("heard"); // the focus's name if the last key moved it, then each notice
    const QString empty2 = QStringLiteral("แถว 2 ช่อง 1: ว่าง");
    auto cell = [](int n) { return QStringLiteral("แถว 1 ช่อง %1: ว่าง").arg(n); };
    QTest::newRow("a digit in the first cell")
        << "1" << cell(2) << QStringList{cell(2), "แถว 1 ช่อง 1: Bram. " + cell(2)};
    QTest::newRow("the next digit")
        << "1 2" << cell(3) << QStringList{cell(3), "แถว 1 ช่อง 2: Joro. " + cell(3)};
    QTest::newRow("a wrap-round to the leftmost cell")
        << "R R R 1" << cell(1) << QStringList{cell(1), "แถว 1 ช่อง 4: Bram. " + cell(1)};
    QTest::newRow("a wrap-round over a filled cell")
        << "1 R R 2" << cell(2) << QStringList{cell(2), "แถว 1 ช่อง 4: Joro. " + cell(2)};
    QTest::newRow("a digit typed on the palette")
        << "D 3" << cell(2) << QStringList{cell(2), "แถว 1 ช่อง 1: Quenna. " + cell(2)};
    QTest::newRow("a digit on a filled cell")
        << "1 L 2" << "แถว 1 ช่อง 1: Bram" << QStringList{"แถว 1 ช่อง 1 มี Bram อยู่แล้ว"};
    QTest::newRow("a piece already in the line")
        << "1 1" << cell(2) << QStringList{"Bram อยู่ในแถวนี้แล้ว"};
    QTest::newRow("a refused digit on the palette, back on the line")
        << "1 D 1" << cell(2) << QStringList{cell(2), "Bram อยู่ในแถวนี้แล้ว. " + cell(2)};
    QTest::newRow("F2 while the game runs")
        << "1 F2" << cell(2) << QStringList{"เกมยังเล่นอยู่ ยอมแพ้ได้ด้วย F4"};
    QTest::newRow("the fourth piece, its result, then the next line")
        << "1 2 3 4" << empty2
        << QStringList{empty2, "แถว 1 ช่อง 4: Orlis. แถว 1: แดง 0 เหลือง 0. " + empty2};
    QTest::newRow("the fourth piece in a wrap-round")
        << "R 2 3 4 1" << empty2
        << QStringList{empty2, "แถว 1 ช่อง 1: Bram. แถว 1: แดง 0 เหลือง 0. " + empty2};
    QTest::newRow("the fourth piece that brings line 8 back")
        << "tick46 1 2 3 4 5 6 7 8" << "แถว 3 ช่อง 1: ว่าง"
        << QStringList{"แถว 3 ช่อง 1: ว่าง",
                       "แถว 2 ช่อง 4: Pock. แถว 2: แดง 2 เหลือง 2. แถว 8 กลับมาแล้ว. "
                       "แถว 3 ช่อง 1: ว่าง"};
    QTest::newRow("a fourth piece dropped after digits")
        << "1 2 3 drop:3:3" << empty2
        << QStringList{empty2, "แถว 1 ช่อง 4: Orlis. แถว 1: แดง 0 เหลือง 0. " + empty2};
    QTest::newRow("a drop is heard as a digit is, the focus left alone")
        << "1 drop:2:4" << cell(2) << QStringList{"แถว 1 ช่อง 3: Mivette"};
    QTest::newRow("a refused drop says nothing") << "1 drop:0:5" << cell(2) << QStringList{};
    QTest::newRow("Backspace on a filled cell, where the focus stays")
        << "1 L BS" << cell(1) << QStringList{"เอาคืน: Bram. " + cell(1)};
    QTest::newRow("Backspace on an empty cell, onto the piece on its left")
        << "1 2 BS" << cell(2) << QStringList{cell(2), "เอาคืน: Joro. " + cell(2)};
    QTest::newRow("Delete typed on the palette")
        << "1 D DEL" << cell(1) << QStringList{cell(1), "เอาคืน: Bram. " + cell(1)};
    QTest::newRow("Backspace with nothing to take back")
        << "BS" << cell(1) << QStringList{"แถว 1 ยังไม่มีตัวให้เอาคืน"};
}

void TstReadback::editsAreHeard()
{
    // Each key and each drop is heard once, in the order a player follows it: a notice of what it
    // did or why it did nothing, which, when the key moved the focus, ends with the focus's place
    // (a screen reader cuts the focus off for it). The focus's own name is only its place. The
    // fourth piece goes with the line's result, then the next line's cell.
    QFETCH(QString, keys);
    Fixture f;
    f.form.mnuOptionItem_Click(0);
    f.form.cmdStart_Click();
    f.form.mutableState().nSecret = {4, 5, 7, 6};
    QStringList notices;
    for (PictureBox* box : f.form.findChildren<PictureBox*>())
        connect(box, &PictureBox::announced, this,
                [&notices, box] { notices << box->accessibleName(); });
    auto step = [&](const QString& key) {
        if (key.startsWith(u"tick")) {
            for (int t = key.mid(4).toInt(); t > 0; --t)
                f.form.Timer1_Timer();
        } else if (key.startsWith(u"drop:")) {
            const QStringList at = key.split(u':');
            f.form.picLine_DragDrop(f.form.state().nLine, at[1].toInt(), at[2].toInt());
        } else {
            type(f, key);
        }
        QCoreApplication::processEvents();
    };
    QStringList steps = keys.split(u' ', Qt::SkipEmptyParts);
    const QString last = steps.takeLast();
    for (const QString& key : steps)
        step(key);
    const QWidget* before = f.form.focusWidget();
    notices.clear();
    step(last);
    QWidget* focused = f.form.focusWidget();
    QVERIFY(focused);
    QTEST(focused->accessibleName(), "name");
    QStringList heard;
    if (focused != before)
        heard << focused->accessibleName();
    QTEST(heard + notices, "heard");
}

void TstReadback::texts_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("text");
    QTest::newRow("a scored line") << "line 1" << "แถว 1: Bram, Quenna, Joro, Pock; แดง 1 เหลือง 2";
    QTest::newRow("arriving on a scored line")
        << "arrive line 1 cell 2"
        << "แถว 1: Bram, Quenna, Joro, Pock; แดง 1 เหลือง 2. แถว 1 ช่อง 3: Joro";
    QTest::newRow("a scored line's cell") << "line 1 cell 2" << "แถว 1 ช่อง 3: Joro";
    QTest::newRow("arriving on the current line") << "arrive line 2 cell 0"
                                                  << "แถว 2 ช่อง 1: Quenna";
    QTest::newRow("an empty cell") << "line 2 cell 1" << "แถว 2 ช่อง 2: ว่าง";
    QTest::newRow("a slot") << "slot 0" << "ตัวละคร 1: Bram";
    QTest::newRow("a slot whose piece is on the board") << "slot 2"
                                                        << "ตัวละคร 3: Quenna อยู่บนกระดาน";
    QTest::newRow("a slot whose piece stood on an earlier line") << "slot 7" << "ตัวละคร 8: Pock";
    QTest::newRow("after the game, every slot") << "over slot 2" << "ตัวละคร 3: Quenna";
    QTest::newRow("arriving on the code") << "over arrive code 0"
                                          << "รหัสลับ: Bram, Joro, Quenna, Vai-Sen. "
                                             "รหัสลับ ช่อง 1: Bram";
    QTest::newRow("a cell of the code") << "over code 3" << "รหัสลับ ช่อง 4: Vai-Sen";
    QTest::newRow("the clock") << "clock 03:07 [00:45]" << "เวลา 03:07 แถวนี้ 00:45";
    QTest::newRow("a long game's clock") << "clock 100:05 [00:09]" << "เวลา 100:05 แถวนี้ 00:09";
}

void TstReadback::texts()
{
    // What the screen reader speaks for a line, a slot, the code and the clock.
    QFETCH(QString, what);
    const QStringList names{"Bram", "Joro", "Quenna", "Orlis", "Mivette", "Vai-Sen", "Hestral",
                            "Pock"};
    GameState s;
    resetForNewGame(s, {0, 1, 2, 5});
    for (int i = 0; i < 4; ++i)
        s.guess(1, i) = std::array{0, 2, 1, 7}[i];
    advanceLine(s, 1, scoreLine(s, 1));
    s.guess(2, 0) = 2;
    if (what.startsWith(u"over ")) {
        s.bPlaying = false;
        what = what.mid(5);
    }
    const QStringList words = what.split(u' ');
    QString text;
    Selection at;
    at.arrived = words[0] == u"arrive";
    const QStringList place = at.arrived ? words.mid(1) : words;
    if (place[0] == u"clock") {
        text = clockText(what.mid(6));
    } else if (place[0] == u"slot") {
        at.place = Selection::Place::Palette;
        at.slot = place[1].toInt();
        text = selectionText(s, names, at);
    } else if (place[0] == u"code") {
        at.place = Selection::Place::Code;
        at.cell = place[1].toInt();
        text = selectionText(s, names, at);
    } else if (place.size() == 2) {
        text = scoredLineText(s, names, place[1].toInt());
    } else {
        at.line = place[1].toInt();
        at.cell = place[3].toInt();
        text = selectionText(s, names, at);
    }
    QTEST(text, "text");
}

void TstReadback::selectedSlotThroughAnEnding()
{
    // A game given up while the selection reads the palette: the focus lands on the code, over
    // the slot, and the slot goes back to its piece's name when the palette is filled again.
    Fixture f;
    threeScoredLines(f);
    typeAll(f, QStringLiteral("D D D D R R R R R"));
    f.form.cmdHint_Click();
    QCOMPARE(where(f.form.selection()), QStringLiteral("code 3"));
    QCOMPARE(f.form.focusWidget(), f.form.picLine(9)[3]);
    QVERIFY2(f.form.picLine(9)[3]->accessibleName().startsWith(u"รหัสลับ: "),
             qPrintable(f.form.picLine(9)[3]->accessibleName()));
    QCOMPARE(f.form.picColor[5]->accessibleName(), QStringLiteral("Vai-Sen"));
}

void TstReadback::readsBackAfterGivingUpALineNotYetScored()
{
    // A game given up between a line's fourth piece and its scoring: once the message is
    // closed, the arrows read the finished board as after any ending, and change nothing.
    Fixture f;
    threeScoredLines(f);
    typeAll(f, QStringLiteral("1 2 3 4")); // line 4 complete, its scoring still to come
    QCOMPARE(lineOf(f, 4), QStringLiteral("0 1 2 3"));
    f.form.cmdHint_Click();
    QCoreApplication::processEvents();
    QVERIFY(!f.form.state().bPlaying);
    const GameState before = f.form.state();
    const QList<std::pair<QString, QString>> steps{{"D", "line 3 cell 3"},
                                                   {"D", "line 2 cell 3"},
                                                   {"L", "line 2 cell 2"},
                                                   {"U", "line 3 cell 2"},
                                                   {"U", "code 2"}};
    for (const auto& [key, at] : steps) {
        type(f, key);
        QCOMPARE(where(f.form.selection()), at);
        QCOMPARE(f.form.focusWidget(), boxOf(f, f.form.selection()));
    }
    QVERIFY2(boxOf(f, f.form.selection())->accessibleName().startsWith(u"รหัสลับ: "),
             qPrintable(boxOf(f, f.form.selection())->accessibleName()));
    type(f, QStringLiteral("D"));
    QVERIFY2(boxOf(f, f.form.selection())->accessibleName().startsWith(u"แถว 3: "),
             qPrintable(boxOf(f, f.form.selection())->accessibleName()));
    QCOMPARE(f.form.state().nGuess, before.nGuess);
}

void TstReadback::clockKeyReadsTheClockAsShown()
{
    // F3 reads out the game time and the line time as the clock shows them, in a game and
    // after it, wherever the selection is.
    Fixture f;
    threeScoredLines(f);
    QSignalSpy told(f.form.picNotice, &PictureBox::announced);
    for (int t = 0; t < 7; ++t)
        f.form.Timer1_Timer();
    typeAll(f, QStringLiteral("D F3"));
    QCOMPARE(told.size(), 1);
    QCOMPARE(f.form.picNotice->accessibleName(), QStringLiteral("เวลา 00:07 แถวนี้ 00:07"));
    QCOMPARE(f.form.picNotice->accessibleRole(), QAccessible::Notification);
    QCOMPARE(f.form.selection().line, 3); // the key moves nothing
    f.form.cmdHint_Click();
    QCOMPARE(told.size(), 2); // how the game ended
    type(f, QStringLiteral("F3"));
    QCOMPARE(told.size(), 3);
    QCOMPARE(f.form.picNotice->accessibleName(), QStringLiteral("เวลา 00:07 แถวนี้ 00:07"));
}

void TstReadback::clockNewsOncePerLine()
{
    // Ten seconds before a line's time runs out it says so, once; the time-out says line 8 is
    // gone, and the next line in time says it is back, with its result. Line 8 itself has no
    // time to run out.
    Fixture f;
    f.form.mnuOptionItem_Click(0);
    f.form.cmdStart_Click();
    QStringList news;
    // The clocks' news, and the lines' results; not each piece dropped.
    const QRegularExpression piece(QStringLiteral("^แถว \\d ช่อง \\d: [^.]*$"));
    connect(f.form.picNotice, &PictureBox::announced, this, [&] {
        if (!piece.match(f.form.picNotice->accessibleName()).hasMatch())
            news << f.form.picNotice->accessibleName();
    });
    QSignalSpy results(f.form.imgAns(2)[0], &PictureBox::announced);
    const auto wrong = missingPieces(f.form.state());
    auto tick = [&](int n) {
        for (int t = 0; t < n; ++t)
            f.form.Timer1_Timer();
    };
    auto play = [&] {
        const int line = f.form.state().nLine;
        for (int i = 0; i < 4; ++i)
            QVERIFY(f.form.picLine_DragDrop(line, i, wrong[i]));
        QCoreApplication::processEvents();
    };
    tick(34);
    QCOMPARE(news, QStringList());
    tick(1);
    QCOMPARE(news, QStringList{"เหลือ 10 วินาที"});
    tick(9);
    QCOMPARE(news.size(), 1);
    tick(1);
    QCOMPARE(news, QStringList({"เหลือ 10 วินาที", "แถว 8 หายไป"}));
    tick(30);
    play(); // late: line 8 stays covered
    QCOMPARE(news.size(), 3);
    QVERIFY2(!news[2].contains(u"แถว 8"), qPrintable(news[2]));
    tick(40);
    play(); // in time: line 8 is back
    QCOMPARE(news.mid(3), QStringList({"เหลือ 10 วินาที",
                                       "แถว 2 ช่อง 4: " + f.form.pieceNames()[wrong[3]]
                                           + ". แถว 2: แดง 0 เหลือง 0. แถว 8 กลับมาแล้ว. "
                                             "แถว 3 ช่อง 1: ว่าง"}));
    QCOMPARE(results.size(), 0); // read once, with the news, not cut off by it
    QCOMPARE(f.form.imgAns(2)[0]->accessibleName(), QStringLiteral("แถว 2: แดง 0 เหลือง 0"));
    for (int line = 3; line <= 7; ++line)
        play();
    QCOMPARE(f.form.state().nLine, 8);
    news.clear();
    tick(60);
    QCOMPARE(news, QStringList());
}

QTEST_MAIN(TstReadback)
#include "tst_readback.moc"
