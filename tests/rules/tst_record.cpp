// The player's record with no file and no window: the line a game ending makes, how a record
// reads (a cut-off last line, a file that is no record), and the figures, with par counted by
// this test's own reading of the saved optimal strategy.
#include "rules/record.h"

#include "../support/par_reader.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

namespace {

GameRecord game(Ending e, int lines, int seconds, Code code = {0, 1, 2, 3})
{
    return {e, lines, seconds, code};
}

QByteArray fileOf(const std::vector<GameRecord>& games)
{
    QByteArray bytes(kRecordHeader.data(), kRecordHeader.size());
    for (const GameRecord& g : games)
        bytes += recordLine(g);
    return bytes;
}

Code codeOf(const QString& text)
{
    return {text[0].digitValue(), text[1].digitValue(), text[2].digitValue(), text[3].digitValue()};
}

} // namespace

class TstRecord : public QObject {
    Q_OBJECT
private slots:
    void endingOfTheBoard_data();
    void endingOfTheBoard();
    void linesReadBack();
    void cutOffLastLineIsLeftOut();
    void notARecord_data();
    void notARecord();
    void asideLine();
    void streaksAndBars();
    void medianOfOddAndEvenCounts_data();
    void medianOfOddAndEvenCounts();
    void parIsTheSavedStrategysLines();
    void shareRoundsToNearest_data();
    void shareRoundsToNearest();
};

void TstRecord::endingOfTheBoard_data()
{
    QTest::addColumn<bool>("won");
    QTest::addColumn<int>("scored");
    QTest::addColumn<int>("maxLine");
    QTest::addColumn<char>("ending");
    QTest::newRow("won on line 1") << true << 1 << 8 << 'W';
    QTest::newRow("won on line 8") << true << 8 << 8 << 'W';
    QTest::newRow("won on line 7, line 8 covered") << true << 7 << 7 << 'W';
    QTest::newRow("line 8 used up") << false << 8 << 8 << 'L';
    QTest::newRow("line 7 late, line 8 covered") << false << 7 << 7 << 'C';
    QTest::newRow("given up on line 8") << false << 7 << 8 << 'G';
    QTest::newRow("given up at once") << false << 0 << 8 << 'G';
    QTest::newRow("given up while line 8 is covered") << false << 5 << 7 << 'G';
}

void TstRecord::endingOfTheBoard()
{
    // A finished game's line: its ending told from the board, its lines, its clock and its code.
    QFETCH(bool, won);
    QFETCH(int, scored);
    QFETCH(int, maxLine);
    QFETCH(char, ending);
    GameState s;
    s.scoredLines = scored;
    s.nMaxLine = maxLine;
    s.nMinute = 2;
    s.nSecond = 5;
    s.nSecret = {6, 7, 0, 1};
    const GameRecord g = recordOf(s, won);
    QCOMPARE(char(g.ending), ending);
    QCOMPARE(g.lines, scored);
    QCOMPARE(recordLine(g), QByteArray(1, ending) + ' ' + QByteArray::number(scored) + " 125 6701\n");
}

void TstRecord::linesReadBack()
{
    // Every kind of game, the longest clock included, reads back as written.
    const std::vector<GameRecord> games{
        game(Ending::Won, 1, 0, {7, 6, 5, 4}), game(Ending::LostByLines, 8, 600),
        game(Ending::LostCovered, 7, 333), game(Ending::GaveUp, 0, 9),
        game(Ending::Won, 8, kRecordSecondsMax)};
    for (const GameRecord& g : games)
        QVERIFY(recordLine(g).size() <= kRecordLineMax);
    const RecordRead read = parseRecord(fileOf(games));
    QVERIFY(!read.bad);
    QVERIFY(read.games == games);
    QVERIFY(parseRecord(QByteArray()).games.empty());
    QVERIFY(!parseRecord(QByteArray()).bad);
}

void TstRecord::cutOffLastLineIsLeftOut()
{
    // A save cut off at any byte leaves a record that reads: the games before it, whole.
    const std::vector<GameRecord> before{game(Ending::Won, 4, 80), game(Ending::GaveUp, 2, 15)};
    const QByteArray whole = fileOf(before) + recordLine(game(Ending::Won, 8, 1234567));
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        const RecordRead read = parseRecord(whole.left(cut));
        QVERIFY2(!read.bad, qPrintable(QStringLiteral("cut at %1").arg(cut)));
        const size_t expected = cut < kRecordHeader.size() + recordLine(before[0]).size() ? 0
            : cut < fileOf(before).size()                                                 ? 1
                                                                                          : 2;
        QCOMPARE(read.games.size(), expected);
    }
    // The first save cut off inside its aside line reads as a record with no game.
    const QByteArray fresh = freshRecordStart("RECORD.TXT.bad-3");
    for (qsizetype cut = 0; cut < fresh.size(); ++cut)
        QVERIFY(!parseRecord(fresh.left(cut)).bad);
}

void TstRecord::notARecord_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray h(kRecordHeader.data(), kRecordHeader.size());
    const QByteArray ok = "W 3 60 0123\n";
    QTest::newRow("another file") << QByteArray("Nok,01:53\r\n");
    QTest::newRow("another header") << QByteArray("TOVRASK RECORD 2\nW 3 60 0123\n");
    QTest::newRow("header alone, cut short, then more") << QByteArray("TOVRASK REC\nW 3 60 0123\n");
    QTest::newRow("a line of text in the middle") << h + ok + "hello there\n" + ok;
    QTest::newRow("unknown ending") << h + "X 3 60 0123\n";
    QTest::newRow("lower-case ending") << h + "w 3 60 0123\n";
    QTest::newRow("a win on no line") << h + "W 0 60 0123\n";
    QTest::newRow("a win on line 9") << h + "W 9 60 0123\n";
    QTest::newRow("lost by lines on line 7") << h + "L 7 60 0123\n";
    QTest::newRow("lost covered on line 8") << h + "C 8 60 0123\n";
    QTest::newRow("given up after line 8") << h + "G 8 60 0123\n";
    QTest::newRow("seconds with a leading zero") << h + "W 3 060 0123\n";
    QTest::newRow("negative seconds") << h + "W 3 -60 0123\n";
    QTest::newRow("eight-digit seconds") << h + "W 3 12345678 0123\n";
    QTest::newRow("seconds past an int, line short") << h + "G 1 99945222222\n";
    QTest::newRow("no seconds") << h + "W 3  0123\n";
    QTest::newRow("a piece twice") << h + "W 3 60 0113\n";
    QTest::newRow("piece 8") << h + "W 3 60 0128\n";
    QTest::newRow("three pieces") << h + "W 3 60 012\n";
    QTest::newRow("five pieces") << h + "W 3 60 01234\n";
    QTest::newRow("carriage return") << h + "W 3 60 0123\r\n";
    QTest::newRow("two blanks") << h + "W  3 60 0123\n";
    QTest::newRow("empty line") << h + ok + "\n" + ok;
    QTest::newRow("cut-off line too long to be a line") << h + ok + QByteArray(40, 'W');
    QTest::newRow("aside line with another name") << h + "aside ../../etc/passwd\n" + ok;
    QTest::newRow("aside line later on") << h + ok + "aside RECORD.TXT.bad-1\n";
    QTest::newRow("a NUL byte") << h + QByteArray("W 3 6\0 0123\n", 12);
}

void TstRecord::notARecord()
{
    // Anything this game does not write is no record: nothing of it is counted.
    QFETCH(QByteArray, bytes);
    const RecordRead read = parseRecord(bytes);
    QVERIFY(read.bad);
    QVERIFY(read.games.empty());
}

void TstRecord::asideLine()
{
    // A record that took the place of an unreadable one says where that one went.
    const QByteArray bytes = freshRecordStart("RECORD.TXT.bad-12") + recordLine(game(Ending::Won, 2, 7));
    const RecordRead read = parseRecord(bytes);
    QVERIFY(!read.bad);
    QCOMPARE(read.keptAside, QByteArray("RECORD.TXT.bad-12"));
    QCOMPARE(read.games.size(), size_t(1));
}

void TstRecord::streaksAndBars()
{
    // Streaks run over wins only and every other ending breaks them; bars count wins by line.
    using E = Ending;
    const std::vector<GameRecord> games{
        game(E::Won, 3, 10), game(E::Won, 4, 20), game(E::GaveUp, 0, 5), game(E::Won, 3, 30),
        game(E::Won, 5, 40), game(E::Won, 8, 50), game(E::LostCovered, 7, 60),
        game(E::LostByLines, 8, 70), game(E::Won, 1, 80), game(E::Won, 3, 90)};
    const RecordFigures f = recordFigures(games);
    QCOMPARE(f.played, 10);
    QCOMPARE(f.won, 7);
    QCOMPARE(f.bestStreak, 3);
    QCOMPARE(f.currentStreak, 2);
    const std::array<int, 8> bars{1, 0, 3, 1, 1, 0, 0, 1};
    QCOMPARE(f.wonOnLine, bars);
    QCOMPARE(f.averageLines, 27.0 / 7);
    QCOMPARE(f.bestSeconds, 10);
    QCOMPARE(f.medianSeconds, 40);

    const RecordFigures none = recordFigures({game(E::GaveUp, 1, 3)});
    QCOMPARE(none.won, 0);
    QCOMPARE(none.currentStreak, 0);
    QCOMPARE(none.bestSeconds, -1);
    QCOMPARE(none.medianSeconds, -1);
    QCOMPARE(none.averageLines, 0.0);
}

void TstRecord::medianOfOddAndEvenCounts_data()
{
    QTest::addColumn<QList<int>>("times");
    QTest::addColumn<int>("median");
    QTest::newRow("one") << QList<int>{70} << 70;
    QTest::newRow("two, halfway rounded down") << QList<int>{70, 75} << 72;
    QTest::newRow("three, unsorted") << QList<int>{300, 10, 90} << 90;
    QTest::newRow("four, unsorted") << QList<int>{40, 10, 100, 20} << 30;
    QTest::newRow("same times") << QList<int>{5, 5, 5, 5} << 5;
}

void TstRecord::medianOfOddAndEvenCounts()
{
    // The median time of the won games, with the losses between them left out.
    QFETCH(QList<int>, times);
    QFETCH(int, median);
    std::vector<GameRecord> games;
    for (int t : times) {
        games.push_back(game(Ending::Won, 4, t));
        games.push_back(game(Ending::GaveUp, 1, 1));
    }
    QCOMPARE(recordFigures(games).medianSeconds, median);
    QCOMPARE(recordFigures(games).bestSeconds, *std::min_element(times.begin(), times.end()));
}

void TstRecord::parIsTheSavedStrategysLines()
{
    // Par is, over the won games, the lines the saved strategy (rules/optimum.txt, read here by
    // this test) takes for each game's own code; lost games do not count.
    const std::map<QString, int> par = testsupport::parFromFile(QStringLiteral(TOVRASK_OPTIMUM_FILE));
    QCOMPARE(par.size(), size_t(1680));
    QRandomGenerator random(32);
    std::vector<GameRecord> games;
    long long sum = 0;
    int won = 0;
    auto it = par.begin();
    for (int n = 0; n < 300; ++n) {
        it = std::next(par.begin(), random.bounded(int(par.size())));
        const bool win = n % 3 != 0;
        games.push_back(game(win ? Ending::Won : Ending::GaveUp, win ? 5 : 2, 60, codeOf(it->first)));
        if (win) {
            sum += it->second;
            ++won;
        }
    }
    // The first guess itself, found on line 1, and one of the strategy's deepest codes.
    for (const auto& [code, lines] : par) {
        if (lines == 1 || lines == 6) {
            games.push_back(game(Ending::Won, 3, 60, codeOf(code)));
            sum += lines;
            ++won;
        }
    }
    const RecordFigures f = recordFigures(games);
    QCOMPARE(f.won, won);
    QCOMPARE(f.averagePar, double(sum) / won);
}

void TstRecord::shareRoundsToNearest_data()
{
    QTest::addColumn<int>("won");
    QTest::addColumn<int>("played");
    QTest::addColumn<int>("percent");
    QTest::newRow("none played") << 0 << 0 << 0;
    QTest::newRow("7 of 12") << 7 << 12 << 58;
    QTest::newRow("1 of 8, half rounds up") << 1 << 8 << 13;
    QTest::newRow("2 of 3") << 2 << 3 << 67;
    QTest::newRow("all") << 5 << 5 << 100;
}

void TstRecord::shareRoundsToNearest()
{
    // The share won, in whole percent.
    QFETCH(int, won);
    QFETCH(int, played);
    QFETCH(int, percent);
    RecordFigures f;
    f.won = won;
    f.played = played;
    QCOMPARE(wonPercent(f), percent);
}

QTEST_GUILESS_MAIN(TstRecord)
#include "tst_record.moc"
