// What a key of the board does in each state of a game: edits and moves while it runs, reading
// back after it, nothing while an ending's messages are open; why a key is refused; where Up
// from the palette lands.
#include "rules/selection.h"

#include <QTest>

Q_DECLARE_METATYPE(BoardAction)
Q_DECLARE_METATYPE(Refusal)

class TstSelection : public QObject {
    Q_OBJECT
private slots:
    void boardAction_data();
    void boardAction();
    void keyRefusal_data();
    void keyRefusal();
    void cellAboveSlot_data();
    void cellAboveSlot();
};

void TstSelection::boardAction_data()
{
    // running, waiting (a completed line waits to be scored), ending, over, unplayed
    QTest::addColumn<QString>("when");
    QTest::addColumn<QString>("key");  // a slot's digit, BS, an arrow, the clock key, another key
    QTest::addColumn<BoardAction>("action");
    const struct {
        const char* when;
        const char* key;
        BoardAction action;
    } rows[] = {
        {"running", "digit", BoardAction::Place},
        {"running", "BS", BoardAction::TakeBack},
        {"running", "arrow", BoardAction::Move},
        {"running", "clock", BoardAction::ReadClock},
        {"running", "other", BoardAction::None},
        {"waiting", "digit", BoardAction::Hold},
        {"waiting", "BS", BoardAction::Hold},
        {"waiting", "arrow", BoardAction::Hold},
        {"waiting", "clock", BoardAction::ReadClock},
        {"ending", "digit", BoardAction::None},
        {"ending", "arrow", BoardAction::None},
        {"ending", "clock", BoardAction::None},
        {"over", "arrow", BoardAction::Move},
        {"over", "digit", BoardAction::Refuse},
        {"over", "BS", BoardAction::Refuse},
        {"over", "F2", BoardAction::None},
        {"running", "F2", BoardAction::Refuse},
        {"waiting", "F2", BoardAction::Refuse},
        {"ending", "F2", BoardAction::None},
        {"unplayed", "BS", BoardAction::None},
        {"over", "clock", BoardAction::ReadClock},
        {"unplayed", "arrow", BoardAction::None},
        {"unplayed", "digit", BoardAction::None},
        {"unplayed", "clock", BoardAction::ReadClock},
    };
    for (const auto& row : rows)
        QTest::addRow("%s, %s", row.when, row.key) << row.when << row.key << row.action;
}

void TstSelection::boardAction()
{
    // A key reads or edits by the state of the game alone, wherever the selection stands.
    QFETCH(QString, when);
    QFETCH(QString, key);
    GameState s;
    resetForNewGame(s, {0, 1, 2, 3});
    s.bPlaying = when == u"running" || when == u"waiting" || when == u"ending";
    s.pendingLine = when == u"waiting" ? 1 : 0;
    s.ending = when == u"ending";
    BoardKey typed;
    typed.slot = key == u"digit" ? 4 : -1;
    typed.takeBack = key == u"BS";
    if (key == u"arrow")
        typed.move = SelectionMove::Up;
    typed.clock = key == u"clock";
    typed.newGame = key == u"F2";
    QTEST(::boardAction(s, when != u"unplayed", typed), "action");
}

void TstSelection::keyRefusal_data()
{
    QTest::addColumn<QString>("line");   // the current line, by slot, '-' for an empty cell
    QTest::addColumn<int>("cell");       // the selected cell
    QTest::addColumn<QString>("key");    // a slot's digit "1".."8", BS, F2
    QTest::addColumn<bool>("over");
    QTest::addColumn<Refusal>("refusal");
    QTest::newRow("a digit on an empty cell") << "0 - - -" << 1 << "2" << false << Refusal::None;
    QTest::newRow("a digit on a filled cell") << "0 - - -" << 0 << "2" << false
                                              << Refusal::CellFilled;
    QTest::newRow("a filled cell, its own piece") << "0 - - -" << 0 << "1" << false
                                                  << Refusal::CellFilled;
    QTest::newRow("a piece already in the line") << "0 - - -" << 1 << "1" << false
                                                 << Refusal::PieceInLine;
    QTest::newRow("Backspace on a filled cell") << "0 - - -" << 0 << "BS" << false
                                                << Refusal::None;
    QTest::newRow("Backspace with a piece on the left") << "0 - - -" << 3 << "BS" << false
                                                        << Refusal::None;
    QTest::newRow("Backspace with pieces only on the right") << "- - 2 -" << 1 << "BS" << false
                                                             << Refusal::NothingToTakeBack;
    QTest::newRow("Backspace on an empty line") << "- - - -" << 3 << "BS" << false
                                                << Refusal::NothingToTakeBack;
    QTest::newRow("F2 in a game") << "- - - -" << 0 << "F2" << false << Refusal::GameRunning;
    QTest::newRow("a digit after the game") << "- - - -" << 0 << "1" << true
                                            << Refusal::GameOver;
    QTest::newRow("Backspace after the game") << "0 - - -" << 0 << "BS" << true
                                              << Refusal::GameOver;
}

void TstSelection::keyRefusal()
{
    // A key that would do nothing to the current line is refused with its reason.
    QFETCH(QString, line);
    QFETCH(int, cell);
    QFETCH(QString, key);
    QFETCH(bool, over);
    GameState s;
    resetForNewGame(s, {4, 5, 6, 7});
    const QStringList cells = line.split(u' ');
    for (int i = 0; i < 4; ++i)
        s.guess(1, i) = cells[i] == u"-" ? kEmpty : cells[i].toInt();
    s.bPlaying = !over;
    BoardKey typed;
    typed.slot = key.toInt() - 1;
    typed.takeBack = key == u"BS";
    typed.newGame = key == u"F2";
    QTEST(::keyRefusal(s, typed, cell), "refusal");
}

void TstSelection::cellAboveSlot_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("cell");
    const int cells[] = {0, 0, 1, 1, 2, 3, 3, 3};
    for (int slot = 0; slot < 8; ++slot)
        QTest::addRow("slot %d", slot) << slot << cells[slot];
}

void TstSelection::cellAboveSlot()
{
    // Up from a slot lands on the cell whose middle stands nearest above the slot's, as the
    // board stands over the palette (cells at 540, 1200, 1875, 2550 twips, slots every 480).
    QFETCH(int, slot);
    QTEST(::cellAboveSlot(slot), "cell");
}

QTEST_MAIN(TstSelection)
#include "tst_selection.moc"
