// The review of a finished game as rules: the codes, their scores, what each line left, the
// ruled-out mark, the best guess and the reference strategy against its tool and the README.
#include "rules/analysis.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <map>

namespace {

// Every code written out again here, by hand: four different pieces 0..7.
std::vector<Code> everyCodeByHand()
{
    std::vector<Code> out;
    for (int n = 0; n < 8 * 8 * 8 * 8; ++n) {
        const Code c{n / 512, n / 64 % 8, n / 8 % 8, n % 8};
        bool different = true;
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j)
                different = different && c[i] != c[j];
        if (different)
            out.push_back(c);
    }
    return out;
}

// The pegs as a player counts them: red for a piece in its place, red and yellow together for
// every guessed piece that is in the secret somewhere.
std::pair<int, int> pegs(const Code& guess, const Code& secret)
{
    int red = 0, all = 0;
    for (int i = 0; i < 4; ++i) {
        red += guess[i] == secret[i];
        for (int p = 0; p < 4; ++p)
            all += guess[i] == secret[p];
    }
    return {red, all};
}

// The codes that give every line so far the pegs it got against `secret`.
std::vector<Code> stillPossible(const std::vector<Code>& guesses, const Code& secret)
{
    std::vector<Code> out;
    for (const Code& c : everyCodeByHand()) {
        bool agrees = true;
        for (const Code& g : guesses)
            agrees = agrees && pegs(g, c) == pegs(g, secret);
        if (agrees)
            out.push_back(c);
    }
    return out;
}

// The most codes of `possible` that the guess may leave.
int worstByHand(const std::vector<Code>& possible, const Code& guess)
{
    std::map<std::pair<int, int>, int> split;
    int worst = 0;
    for (const Code& c : possible)
        worst = std::max(worst, ++split[pegs(guess, c)]);
    return worst;
}

// The fewest codes of `possible` that some guess is sure to leave, tried over every code.
int bestWorstByHand(const std::vector<Code>& possible)
{
    int best = 1 << 30;
    for (const Code& g : everyCodeByHand())
        best = std::min(best, worstByHand(possible, g));
    return best;
}

std::vector<PlayedLine> play(const Code& secret, const std::vector<Code>& guesses)
{
    std::vector<PlayedLine> lines;
    for (const Code& g : guesses) {
        const auto [red, all] = pegs(g, secret);
        lines.push_back({static_cast<int>(lines.size()) + 1, g, {red, all}});
    }
    return lines;
}

using Codes = std::vector<Code>;

} // namespace

Q_DECLARE_METATYPE(Code)
Q_DECLARE_METATYPE(Codes)

class TstAnalysis : public QObject {
    Q_OBJECT
private slots:
    void codesInTheirOrder();
    void codeIndex_data();
    void codeIndex();
    void scoreTableAgreesWithThePegs();
    void countsAfterEachLine_data();
    void countsAfterEachLine();
    void bestGuessTieBreaks();
    void bestGuessAfterEachFirstAnswer();
    void firstGuessIsSureToLeave504Whatever();
    void constantsWorkedOutAgain();
    void playedLinesAreTheScoredOnes();
    void referenceFiguresAgreeWithToolAndReadme();
};

void TstAnalysis::codesInTheirOrder()
{
    // The 1,680 codes, each once, ordered as their pieces read left to right.
    const std::vector<Code>& codes = allCodes();
    QCOMPARE(static_cast<int>(codes.size()), kCodes);
    QCOMPARE(codes, everyCodeByHand());
    QCOMPARE(codes[0], (Code{0, 1, 2, 3}));
    QCOMPARE(codes[1], (Code{0, 1, 2, 4}));
    QCOMPARE(codes.back(), (Code{7, 6, 5, 4}));
}

void TstAnalysis::codeIndex_data()
{
    QTest::addColumn<Code>("code");
    QTest::addColumn<int>("index");
    QTest::newRow("first") << Code{0, 1, 2, 3} << 0;
    QTest::newRow("second") << Code{0, 1, 2, 4} << 1;
    QTest::newRow("last") << Code{7, 6, 5, 4} << kCodes - 1;
    QTest::newRow("a piece twice") << Code{0, 1, 1, 3} << -1;
    QTest::newRow("an empty cell") << Code{0, 1, kEmpty, 3} << -1;
    QTest::newRow("no such piece") << Code{0, 1, 2, 8} << -1;
}

void TstAnalysis::codeIndex()
{
    // A code is found at its place in the list; a line that is no code is not found.
    QFETCH(Code, code);
    QFETCH(int, index);
    QCOMPARE(::codeIndex(code), index);
}

void TstAnalysis::scoreTableAgreesWithThePegs()
{
    // Every pair of the table, and the score of two codes, count the pegs a player counts.
    const std::vector<Code> codes = everyCodeByHand();
    int wrong = 0;
    for (int g = 0; g < kCodes; ++g) {
        for (int s = 0; s < kCodes; ++s) {
            const auto [red, all] = pegs(codes[g], codes[s]);
            const LineScore score = scoreGuess(codes[g], codes[s]);
            if (answerOf(g, s) != red * 5 + all || score.exact != red || score.common != all)
                ++wrong;
        }
    }
    QCOMPARE(wrong, 0);
}

void TstAnalysis::countsAfterEachLine_data()
{
    QTest::addColumn<Code>("secret");
    QTest::addColumn<Codes>("guesses");
    QTest::newRow("won on line 4")
        << Code{3, 1, 6, 0}
        << Codes{{0, 1, 2, 3}, {4, 5, 6, 7}, {1, 0, 6, 3}, {3, 1, 6, 0}};
    QTest::newRow("line 1 played again")
        << Code{5, 2, 7, 4} << Codes{{0, 1, 2, 3}, {0, 1, 2, 3}, {2, 5, 4, 7}};
    QTest::newRow("a guess the answers had ruled out")
        << Code{6, 7, 0, 1} << Codes{{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 2, 4}, {7, 6, 1, 0}};
    QTest::newRow("no piece of the secret, then lost")
        << Code{4, 5, 6, 7}
        << Codes{{0, 1, 2, 3}, {0, 1, 2, 4}, {4, 5, 7, 6}, {5, 4, 6, 7}, {4, 6, 5, 7},
                 {7, 5, 6, 4}, {4, 7, 6, 5}, {6, 5, 4, 7}};
    QTest::newRow("won at once") << Code{2, 0, 7, 5} << Codes{{2, 0, 7, 5}};
    QTest::newRow("another first guess, then its pieces swapped")
        << Code{3, 0, 5, 6} << Codes{{5, 7, 1, 2}, {7, 5, 2, 1}, {0, 3, 4, 6}, {3, 0, 5, 6}};
    QTest::newRow("lines with nothing in common")
        << Code{1, 4, 7, 2} << Codes{{4, 2, 6, 0}, {2, 6, 1, 3}, {7, 1, 4, 5}, {1, 4, 7, 2}};
}

void TstAnalysis::countsAfterEachLine()
{
    // Each line's count is the number of codes that agree with every answer so far, counted
    // here over all codes; a guess that disagrees with an earlier answer is ruled out; the best
    // worst case is that of the codes before the line, and the best guess the one a search of
    // every guess finds for them; the line's own guess is as good when it leaves as few at
    // worst and could win whenever the best one could; a winning line leaves one.
    QFETCH(Code, secret);
    QFETCH(Codes, guesses);
    const GameReview review = reviewGame(play(secret, guesses), secret);
    QCOMPARE(static_cast<int>(review.lines.size()), static_cast<int>(guesses.size()));
    Codes before;
    for (size_t n = 0; n < guesses.size(); ++n) {
        const ReviewedLine& row = review.lines[n];
        const std::vector<Code> possibleBefore = n == 0 ? everyCodeByHand()
                                                        : stillPossible(before, secret);
        before.push_back(guesses[n]);
        const std::vector<Code> possibleAfter = stillPossible(before, secret);
        const bool ruledOut = std::find(possibleBefore.begin(), possibleBefore.end(), guesses[n])
            == possibleBefore.end();
        const QByteArray where = QByteArray("line ") + QByteArray::number(int(n) + 1);
        QVERIFY2(row.played.line == int(n) + 1, where);
        QVERIFY2(row.remaining == static_cast<int>(possibleAfter.size()), where);
        QVERIFY2(row.ruledOut == ruledOut, where);
        const int fewest = bestWorstByHand(possibleBefore);
        QVERIFY2(row.bestWorst == fewest, where);
        std::vector<int> before;
        for (const Code& c : possibleBefore)
            before.push_back(::codeIndex(c));
        const BestGuess best = bestGuess(before);
        QVERIFY2(row.bestGuess == best.guess, where);
        const Code bestCode = everyCodeByHand()[best.guess];
        const bool bestPossible = std::find(possibleBefore.begin(), possibleBefore.end(), bestCode)
            != possibleBefore.end();
        QVERIFY2(row.asGood == (worstByHand(possibleBefore, guesses[n]) == fewest
                                && (!ruledOut || !bestPossible)),
                 where);
    }
    const bool won = guesses.back() == secret;
    QCOMPARE(review.won, won);
    if (won)
        QCOMPARE(review.lines.back().remaining, 1);
    // Each fixture shows what it is named after.
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    if (name.contains(QStringLiteral("again")))
        QVERIFY(review.lines[1].ruledOut);
    if (name.contains(QStringLiteral("ruled out")))
        QVERIFY(review.lines[2].ruledOut && !review.lines[3].ruledOut);
    QVERIFY(!review.lines[0].ruledOut);
}

void TstAnalysis::bestGuessTieBreaks()
{
    // Among guesses that leave equally few, a code still possible goes first, then the lowest.
    // 7653 and 7654: 0123 tells them apart, as either of them does; 7653 is the lower one.
    const int a = ::codeIndex({7, 6, 5, 3});
    const int b = ::codeIndex({7, 6, 5, 4});
    QCOMPARE(bestGuess({b, a}).guess, a);
    QCOMPARE(bestGuess({b, a}).worst, 1);
    // One code left: it is the guess, and leaves itself.
    QCOMPARE(bestGuess({b}).guess, b);
    QCOMPARE(bestGuess({b}).worst, 1);
    // After 0123 answered with no peg and 4567 with four yellow ones, nine codes remain; no code
    // among them is sure to leave one, but some other code is: the best is not a possible code.
    std::vector<int> all(kCodes);
    for (int i = 0; i < kCodes; ++i)
        all[i] = i;
    const std::vector<int> left = consistentWith(consistentWith(all, 0, answerKey({0, 0})),
                          ::codeIndex({4, 5, 6, 7}), answerKey({0, 4}));
    QCOMPARE(static_cast<int>(left.size()), 9);
    const BestGuess best = bestGuess(left);
    int bestPossible = 1 << 30;
    for (int c : left)
        bestPossible = std::min(bestPossible, worstCase(left, c));
    QVERIFY2(best.worst < bestPossible, "a possible code does as well: pick another fixture");
    QVERIFY(!std::binary_search(left.begin(), left.end(), best.guess));
    for (int g = 0; g < best.guess; ++g)
        QVERIFY2(worstCase(left, g) > best.worst, "a lower code does as well");
    QCOMPARE(best.worst, bestWorstByHand(stillPossible({{0, 1, 2, 3}, {4, 5, 6, 7}},
                                                       Code{5, 4, 7, 6})));
}

void TstAnalysis::bestGuessAfterEachFirstAnswer()
{
    // For the codes left by each answer to 0123, the best guess is the one this test picks by
    // the rule: fewest left at worst, then a possible code, then the lowest. Some of these sets
    // have a lower impossible code that does as well as the possible one chosen.
    const std::vector<Code> codes = everyCodeByHand();
    std::map<std::pair<int, int>, std::vector<int>> byAnswer;
    for (int c = 0; c < kCodes; ++c)
        byAnswer[pegs(codes[0], codes[c])].push_back(c);
    QCOMPARE(static_cast<int>(byAnswer.size()), 14);
    int lowerImpossibleTies = 0;
    for (const auto& [answer, left] : byAnswer) {
        std::vector<int> worst(kCodes);
        for (int g = 0; g < kCodes; ++g) {
            std::map<std::pair<int, int>, int> split;
            for (int c : left)
                worst[g] = std::max(worst[g], ++split[pegs(codes[g], codes[c])]);
        }
        const int fewest = *std::min_element(worst.begin(), worst.end());
        int expected = -1;
        for (int c : left)
            if (worst[c] == fewest && expected < 0)
                expected = c;
        if (expected < 0)
            expected = static_cast<int>(std::find(worst.begin(), worst.end(), fewest)
                                        - worst.begin());
        else if (std::find(worst.begin(), worst.begin() + expected, fewest)
                 != worst.begin() + expected)
            ++lowerImpossibleTies;
        const BestGuess best = bestGuess(left);
        const QByteArray where = QByteArray::number(answer.first) + " red, "
            + QByteArray::number(answer.second) + " in all";
        QVERIFY2(best.guess == expected, where);
        QVERIFY2(best.worst == fewest, where);
    }
    QVERIFY(lowerImpossibleTies > 0);
}

void TstAnalysis::firstGuessIsSureToLeave504Whatever()
{
    // Before line 1 every code is possible, and every first guess is as good as any other: its
    // worst answer (no red peg, two yellow ones) leaves 504 codes.
    std::vector<int> all(kCodes);
    for (int i = 0; i < kCodes; ++i)
        all[i] = i;
    int notSo = 0;
    for (int g = 0; g < kCodes; ++g)
        notSo += worstCase(all, g) != 504;
    QCOMPARE(notSo, 0);
    QCOMPARE(bestGuess(all).worst, 504);
    QCOMPARE(bestGuess(all).guess, 0);
    QCOMPARE(bestWorstByHand(everyCodeByHand()), 504);
}

void TstAnalysis::constantsWorkedOutAgain()
{
    // The review shows the reference strategy's figures and line 1's best guess from constants:
    // played out again over every code, and searched again over every guess, they are the same.
    const StrategyFigures played = playReferenceStrategy();
    const StrategyFigures& shown = referenceFigures();
    QCOMPARE(played.gamesWonOnLine, shown.gamesWonOnLine);
    QCOMPARE(std::vector<int>(played.gamesWonOnLine.begin() + 1, played.gamesWonOnLine.end()),
             std::vector<int>(kReferenceWonOnLine.begin(), kReferenceWonOnLine.end()));
    QCOMPARE(played.games, kCodes);
    QCOMPARE(shown.games, played.games);
    QCOMPARE(shown.worst, played.worst);
    QCOMPARE(shown.average, played.average);
    std::vector<int> all(kCodes);
    for (int i = 0; i < kCodes; ++i)
        all[i] = i;
    const BestGuess first = bestGuess(all);
    QCOMPARE(first.guess, kFirstBestGuess);
    QCOMPARE(first.worst, kFirstBestWorst);
    QCOMPARE(worstByHand(everyCodeByHand(), everyCodeByHand()[kFirstBestGuess]), kFirstBestWorst);
}

void TstAnalysis::playedLinesAreTheScoredOnes()
{
    // The full lines of the board with the pegs they got; a line half filled when the player
    // gave up, and a full line that was never scored, are not among them.
    GameState s;
    resetForNewGame(s, {3, 1, 6, 0});
    const std::array<Code, 3> full{Code{0, 1, 2, 3}, Code{3, 1, 0, 7}, Code{3, 1, 6, 0}};
    for (int line = 1; line <= 3; ++line)
        for (int i = 0; i < 4; ++i)
            s.guess(line, i) = full[line - 1][i];
    s.guess(4, 0) = 5;
    s.guess(4, 1) = 4;
    s.scoredLines = 3;
    std::vector<PlayedLine> lines = playedLines(s);
    QCOMPARE(static_cast<int>(lines.size()), 3);
    for (int n = 0; n < 3; ++n) {
        QCOMPARE(lines[n].line, n + 1);
        QCOMPARE(lines[n].guess, full[n]);
        const auto [red, all] = pegs(full[n], s.nSecret);
        QCOMPARE(lines[n].score.exact, red);
        QCOMPARE(lines[n].score.common, all);
    }
    s.scoredLines = 2;
    lines = playedLines(s);
    QCOMPARE(static_cast<int>(lines.size()), 2);
    QCOMPARE(lines.back().line, 2);
}

void TstAnalysis::referenceFiguresAgreeWithToolAndReadme()
{
    // The tool plays the reference strategy game by game against every code, with a scorer and
    // a search of its own; the review's figures, worked out over the whole tree at once by the
    // game's analysis, agree with it, and so does the README.
    QProcess tool;
    tool.start(QStringLiteral(TOVRASK_REFERENCE_TOOL), QStringList());
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 0);
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    const StrategyFigures& f = referenceFigures();
    QString mine;
    for (int line = 1; line < static_cast<int>(f.gamesWonOnLine.size()); ++line)
        if (f.gamesWonOnLine[line] > 0)
            mine += QStringLiteral("lines %1: %2\n").arg(line).arg(f.gamesWonOnLine[line]);
    mine += QStringLiteral("games: %1\naverage: %2\nworst: %3\n")
                .arg(f.games)
                .arg(QString::number(f.average, 'f', 4))
                .arg(f.worst);
    QCOMPARE(out, mine);
    QCOMPARE(f.games, kCodes);

    QFile readme(QStringLiteral(TOVRASK_README));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const QRegularExpression row(QStringLiteral("^lines (\\d+): (\\d+)$"),
                                 QRegularExpression::MultilineOption);
    for (auto it = row.globalMatch(out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString cells = QStringLiteral("| %1 | %2 |").arg(m.captured(1), m.captured(2));
        QVERIFY2(text.contains(cells), qPrintable(cells + QStringLiteral(" is not in the README")));
    }
    const QString summary = QStringLiteral("on average %1 lines, at worst %2")
                                .arg(QString::number(f.average, 'f', 2))
                                .arg(f.worst);
    QVERIFY2(text.contains(summary), qPrintable(summary + QStringLiteral(" is not in the README")));
}

QTEST_GUILESS_MAIN(TstAnalysis)
#include "tst_analysis.moc"
