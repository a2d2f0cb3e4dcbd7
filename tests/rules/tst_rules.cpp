// The rules that need no window: scoring, the line advance and its decision, the clock tick.
#include "rules/rules.h"

#include <QTest>

namespace {

GameState gameWithSecret(std::array<int, 4> secret)
{
    GameState s;
    resetForNewGame(s, secret);
    return s;
}

void place(GameState& s, int line, std::array<int, 4> guess)
{
    for (int i = 0; i < 4; ++i)
        s.guess(line, i) = guess[i];
}

using Code = std::array<int, 4>;

} // namespace

Q_DECLARE_METATYPE(Code)
Q_DECLARE_METATYPE(LineOutcome)

class TstRules : public QObject {
    Q_OBJECT
private slots:
    void scoring_data();
    void scoring();
    void decision_data();
    void decision();
    void advanceResetsLineClockOnLinesBelow8();
    void clock_data();
    void clock();
    void timeOutCoversLine8Once();
    void coverComesAndGoesWithTheLines();
    void timeOutOnLine8OnlyStopsTheLineClock();
    void timeText_data();
    void timeText();
    void mayThisPieceGoHere_data();
    void mayThisPieceGoHere();
};

void TstRules::scoring_data()
{
    QTest::addColumn<Code>("secret");
    QTest::addColumn<Code>("guess");
    QTest::addColumn<int>("exact");
    QTest::addColumn<int>("common");
    QTest::newRow("all right") << Code{3, 1, 6, 0} << Code{3, 1, 6, 0} << 4 << 4;
    QTest::newRow("all present, wrong places") << Code{3, 1, 6, 0} << Code{1, 6, 0, 3} << 0 << 4;
    QTest::newRow("none") << Code{3, 1, 6, 0} << Code{2, 4, 5, 7} << 0 << 0;
    QTest::newRow("two right, one elsewhere") << Code{3, 1, 6, 0} << Code{3, 1, 0, 7} << 2 << 3;
    QTest::newRow("one right only") << Code{7, 6, 5, 4} << Code{0, 1, 2, 4} << 1 << 1;
}

void TstRules::scoring()
{
    // Red pegs count the pieces in their place, red plus yellow every secret piece guessed.
    QFETCH(Code, secret);
    QFETCH(Code, guess);
    GameState s = gameWithSecret(secret);
    place(s, 1, guess);
    const LineScore score = scoreLine(s, 1);
    QTEST(score.exact, "exact");
    QTEST(score.common, "common");
}

void TstRules::decision_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("win");
    QTest::addColumn<bool>("lateLine");    // the line took its full 45 seconds
    QTest::addColumn<int>("maxLineBefore");
    QTest::addColumn<LineOutcome>("outcome");
    QTest::addColumn<int>("nextLine");
    QTest::addColumn<int>("maxLineAfter");

    QTest::newRow("line 1 win") << 1 << true << false << 8 << LineOutcome::Win << 2 << 8;
    QTest::newRow("line 1 goes on") << 1 << false << false << 8 << LineOutcome::Continue << 2 << 8;
    QTest::newRow("line 6 late goes on, still covered")
        << 6 << false << true << 7 << LineOutcome::Continue << 7 << 7;
    QTest::newRow("line 7 win while covered") << 7 << true << true << 7 << LineOutcome::Win << 8 << 7;
    QTest::newRow("line 7 late while covered loses")
        << 7 << false << true << 7 << LineOutcome::Lose << 8 << 7;
    QTest::newRow("line 7 in time uncovers and goes on")
        << 7 << false << false << 7 << LineOutcome::Continue << 8 << 8;
    QTest::newRow("line 7 open goes on") << 7 << false << false << 8 << LineOutcome::Continue << 8 << 8;
    QTest::newRow("line 8 win") << 8 << true << false << 8 << LineOutcome::Win << 8 << 8;
    QTest::newRow("line 8 loses") << 8 << false << false << 8 << LineOutcome::Lose << 8 << 8;
}

void TstRules::decision()
{
    // After a line: a full match wins; line 8, or line 7 with line 8 covered, loses.
    QFETCH(int, line);
    QFETCH(bool, win);
    QFETCH(bool, lateLine);
    GameState s = gameWithSecret({0, 1, 2, 3});
    s.nLine = line;
    QFETCH(int, maxLineBefore);
    s.nMaxLine = maxLineBefore;
    s.nLineSecond = lateLine ? 45 : 44;
    place(s, line, win ? Code{0, 1, 2, 3} : Code{3, 2, 1, 0});
    const LineOutcome outcome = advanceLine(s, line, scoreLine(s, line));
    QTEST(outcome, "outcome");
    QTEST(s.nLine, "nextLine");
    QTEST(s.nMaxLine, "maxLineAfter");
}

void TstRules::advanceResetsLineClockOnLinesBelow8()
{
    // Lines 1 to 7 start the next line's clock from zero; line 8 leaves the clock alone.
    GameState s = gameWithSecret({0, 1, 2, 3});
    s.nLineSecond = 30;
    place(s, 1, {4, 5, 6, 7});
    advanceLine(s, 1, scoreLine(s, 1));
    QCOMPARE(s.nLineSecond, 0);

    s.nLine = 8;
    s.nLineSecond = 30;
    place(s, 8, {4, 5, 6, 7});
    advanceLine(s, 8, scoreLine(s, 8));
    QCOMPARE(s.nLine, 8);
    QCOMPARE(s.nLineSecond, 30);
}

void TstRules::clock_data()
{
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("text");
    QTest::newRow("00:59 -> 01:00") << 0 << 59 << 1 << QStringLiteral("01:00 [00:01]");
    QTest::newRow("44 ticks") << 0 << 0 << 44 << QStringLiteral("00:44 [00:44]");
    QTest::newRow("line clock stops at 45") << 0 << 0 << 50 << QStringLiteral("00:50 [00:45]");
    QTest::newRow("99:59 -> 100:00") << 99 << 59 << 1 << QStringLiteral("100:00 [00:01]");
}

void TstRules::clock()
{
    // Each tick adds a second to the game clock and, up to 45, to the line clock.
    GameState s = gameWithSecret({0, 1, 2, 3});
    QFETCH(int, minute);
    s.nMinute = minute;
    QFETCH(int, second);
    s.nSecond = second;
    QFETCH(int, ticks);
    for (int t = 0; t < ticks; ++t)
        tickClock(s);
    QTEST(MakeTimeText(s), "text");
}

void TstRules::timeOutCoversLine8Once()
{
    // The 45th second of a line covers line 8, and only that tick reports it.
    GameState s = gameWithSecret({0, 1, 2, 3});
    s.nLine = 3;
    for (int t = 1; t <= 44; ++t)
        QVERIFY(!tickClock(s));
    QCOMPARE(s.nMaxLine, 8);
    QVERIFY(tickClock(s));
    QCOMPARE(s.nMaxLine, 7);
    for (int t = 0; t < 100; ++t)
        QVERIFY(!tickClock(s));
    QCOMPARE(s.nLineSecond, 45);
}

void TstRules::coverComesAndGoesWithTheLines()
{
    // Late on line 3, in time on line 4, late again on line 6: covered, open, covered again.
    GameState s = gameWithSecret({0, 1, 2, 3});
    auto playLine = [&](int line, int ticks) {
        int timeOuts = 0;
        for (int t = 0; t < ticks; ++t)
            timeOuts += tickClock(s) ? 1 : 0;
        place(s, line, {4, 5, 6, 7});
        advanceLine(s, line, scoreLine(s, line));
        return timeOuts;
    };
    QCOMPARE(playLine(1, 10), 0);
    QCOMPARE(playLine(2, 10), 0);
    QCOMPARE(playLine(3, 60), 1);
    QCOMPARE(s.nMaxLine, 7);
    QCOMPARE(playLine(4, 44), 0);
    QCOMPARE(s.nMaxLine, 8);
    QCOMPARE(playLine(5, 20), 0);
    QCOMPARE(playLine(6, 45), 1);
    QCOMPARE(s.nMaxLine, 7);
    QCOMPARE(s.nLine, 7);
}

void TstRules::timeOutOnLine8OnlyStopsTheLineClock()
{
    // Line 8 has no limit of its own: its clock stops at 45 and nothing is covered.
    GameState s = gameWithSecret({0, 1, 2, 3});
    s.nLine = 8;
    for (int t = 0; t < 60; ++t)
        QVERIFY(!tickClock(s));
    QCOMPARE(s.nMaxLine, 8);
    QCOMPARE(s.nLineSecond, 45);
}

void TstRules::timeText_data()
{
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("lineSecond");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0 << 0 << 0 << QStringLiteral("00:00 [00:00]");
    QTest::newRow("example") << 3 << 7 << 45 << QStringLiteral("03:07 [00:45]");
    QTest::newRow("three-digit minutes") << 123 << 4 << 9 << QStringLiteral("123:04 [00:09]");
}

void TstRules::timeText()
{
    // The time text zero-pads every number to two digits and keeps "00:" before the line clock.
    QFETCH(int, minute);
    QFETCH(int, second);
    QFETCH(int, lineSecond);
    QTEST(MakeTimeText(minute, second, lineSecond), "text");
}

void TstRules::mayThisPieceGoHere_data()
{
    // Line 3 is the current line and holds piece 5 in cell 1; lines 1 and 2 are full.
    QTest::addColumn<QString>("change"); // what differs from that position
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("piece");
    QTest::addColumn<bool>("place"); // the piece may go into the cell
    QTest::addColumn<bool>("takeBack"); // the cell's piece may go back to its slot
    QTest::newRow("an empty cell of the current line") << "" << 3 << 0 << 2 << true << false;
    QTest::newRow("a piece used on an earlier line") << "" << 3 << 3 << 4 << true << false;
    QTest::newRow("a filled cell") << "" << 3 << 1 << 2 << false << true;
    QTest::newRow("a piece already in the line") << "" << 3 << 0 << 5 << false << false;
    QTest::newRow("an earlier line") << "" << 2 << 0 << 2 << false << false;
    QTest::newRow("a later line") << "" << 4 << 0 << 2 << false << false;
    QTest::newRow("the secret line") << "" << 9 << 0 << 2 << false << false;
    QTest::newRow("no cell") << "" << 3 << 4 << 2 << false << false;
    QTest::newRow("no piece") << "" << 3 << 0 << 8 << false << false;
    QTest::newRow("no game") << "over" << 3 << 0 << 2 << false << false;
    QTest::newRow("no game, filled cell") << "over" << 3 << 1 << 2 << false << false;
    QTest::newRow("an ending under way") << "ending" << 3 << 0 << 2 << false << false;
    QTest::newRow("an ending, filled cell") << "ending" << 3 << 1 << 2 << false << false;
    QTest::newRow("a line waiting to be scored") << "pending" << 3 << 0 << 2 << false << false;
    QTest::newRow("a waiting line, filled cell") << "pending" << 3 << 1 << 2 << false << false;
}

void TstRules::mayThisPieceGoHere()
{
    // A piece goes only into an empty cell of the current line, and only from its slot, while
    // the game runs with no ending under way and no line waiting; a take-back on the same terms.
    QFETCH(QString, change);
    QFETCH(int, line);
    QFETCH(int, cell);
    QFETCH(int, piece);
    GameState s = gameWithSecret({0, 1, 2, 3});
    place(s, 1, {4, 5, 6, 7});
    place(s, 2, {7, 6, 5, 4});
    s.nLine = 3;
    s.guess(3, 1) = 5;
    s.bPlaying = change != u"over";
    s.ending = change == u"ending";
    s.pendingLine = change == u"pending" ? 2 : 0;
    QTEST(s.mayPlace(line, cell, piece), "place");
    QTEST(s.mayTakeBack(line, cell), "takeBack");
    // A piece is in its slot unless it stands in the current line.
    QVERIFY(s.inSlot(4));
    QVERIFY(!s.inSlot(5));
}

QTEST_APPLESS_MAIN(TstRules)
#include "tst_rules.moc"
