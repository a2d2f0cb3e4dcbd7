// What a key of the board does in each state of a game: edits and moves while it runs, reading
// back after it, nothing while an ending's messages are open.
#include "rules/selection.h"

#include <QTest>

Q_DECLARE_METATYPE(BoardAction)

class TstSelection : public QObject {
    Q_OBJECT
private slots:
    void boardAction_data();
    void boardAction();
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
        {"over", "digit", BoardAction::None},
        {"over", "BS", BoardAction::None},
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
    QTEST(::boardAction(s, when != u"unplayed", typed), "action");
}

QTEST_MAIN(TstSelection)
#include "tst_selection.moc"
