// The analysis of a finished game: the codes, the table of their scores, what each line left,
// the best guess and the reference strategy.
#include "game/analysis.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>

namespace {

// The nested loops emit codes in ascending order, {0, 1, 2, 3} before {0, 1, 2, 4}. codeIndex's
// binary search needs that order, and a code's position here is the index used by the table and
// the candidate lists.
std::vector<Code> makeCodes()
{
    std::vector<Code> codes;
    codes.reserve(kCodes);
    for (int a = 0; a < kPieces; ++a)
        for (int b = 0; b < kPieces; ++b)
            for (int c = 0; c < kPieces; ++c)
                for (int d = 0; d < kPieces; ++d)
                    if (a != b && a != c && a != d && b != c && b != d && c != d)
                        codes.push_back({a, b, c, d});
    return codes;
}

// answerKey of every pair, guess major: 2.8 MB, a few milliseconds to fill.
std::vector<std::uint8_t> makeTable()
{
    const std::vector<Code>& codes = allCodes();
    std::vector<unsigned> masks(kCodes);
    for (int i = 0; i < kCodes; ++i)
        for (int piece : codes[i])
            masks[i] |= 1u << piece;
    std::vector<std::uint8_t> table(static_cast<size_t>(kCodes) * kCodes);
    for (int g = 0; g < kCodes; ++g) {
        for (int s = 0; s < kCodes; ++s) {
            // The pieces are different, so each guessed piece matches at most one secret slot.
            const int common = std::popcount(masks[g] & masks[s]);
            // common counts the exact matches too: guess {0, 1, 2, 3} against secret {0, 2, 1, 4}
            // gives exact 1 and common 3.
            int exact = 0;
            for (int i = 0; i < kCells; ++i)
                exact += codes[g][i] == codes[s][i];
            table[static_cast<size_t>(g) * kCodes + s]
                = static_cast<std::uint8_t>(answerKey({exact, common}));
        }
    }
    return table;
}

// The first call fills the table; later ones only index it. The guess is not range-checked, so a
// -1 from codeIndex must be stopped by the caller.
const std::uint8_t* tableRow(int guess)
{
    static const std::vector<std::uint8_t> table = makeTable();
    return table.data() + static_cast<size_t>(guess) * kCodes;
}

std::vector<int> everyCode()
{
    std::vector<int> all(kCodes);
    std::iota(all.begin(), all.end(), 0);
    return all;
}

// Plays the best guess on each set of codes still possible, one line deeper each time, and
// counts on which line each code is found.
void playReference(const std::vector<int>& candidates, int line, StrategyFigures& figures)
{
    // The recursion ends because every group is smaller than its parent: guessing a member of two
    // or more candidates already sets that member apart, so the best guess does no worse. With one
    // candidate left every guess has worst case 1, and the tie goes to the candidate itself, which
    // lands in kWinKey.
    const int guess = bestGuess(candidates).guess;
    std::array<std::vector<int>, kAnswerKeys> split;
    const std::uint8_t* row = tableRow(guess);
    for (int c : candidates)
        split[row[c]].push_back(c);
    // Lines count from 1 and index the vector directly, so entry 0 stays zero; new entries start
    // at zero.
    if (static_cast<int>(figures.gamesWonOnLine.size()) <= line)
        figures.gamesWonOnLine.resize(line + 1);
    figures.gamesWonOnLine[line] += static_cast<int>(split[kWinKey].size());
    for (int key = 0; key < kAnswerKeys; ++key)
        if (key != kWinKey && !split[key].empty())
            playReference(split[key], line + 1, figures);
}

} // namespace

const std::vector<Code>& allCodes()
{
    static const std::vector<Code> codes = makeCodes();
    return codes;
}

// Returns -1 for anything outside the list, such as a code with a repeated piece or an empty cell.
int codeIndex(const Code& code)
{
    const std::vector<Code>& codes = allCodes();
    const auto it = std::lower_bound(codes.begin(), codes.end(), code);
    return it != codes.end() && *it == code ? static_cast<int>(it - codes.begin()) : -1;
}

// Looks each guessed piece up in the whole secret, so common includes exact. The count agrees with
// the table's for codes of four different pieces; a repeated guess piece would be counted each
// time.
LineScore scoreCodes(const Code& guess, const Code& secret)
{
    LineScore score;
    for (int i = 0; i < kCells; ++i) {
        score.exact += guess[i] == secret[i];
        score.common += static_cast<int>(std::count(secret.begin(), secret.end(), guess[i]));
    }
    return score;
}

int answerOf(int guess, int secret)
{
    return tableRow(guess)[secret];
}

// Keeps the candidates in their order, so a sorted list stays sorted for the binary search in
// reviewGame.
std::vector<int> consistentWith(const std::vector<int>& candidates, int guess, int answer)
{
    std::vector<int> out;
    const std::uint8_t* row = tableRow(guess);
    for (int c : candidates)
        if (row[c] == answer)
            out.push_back(c);
    return out;
}

// Groups the candidates by the answer they would give and returns the largest group's size, or 0
// when there are none.
int worstCase(const std::vector<int>& candidates, int guess)
{
    std::array<int, kAnswerKeys> counts{};
    const std::uint8_t* row = tableRow(guess);
    for (int c : candidates)
        ++counts[row[c]];
    return *std::max_element(counts.begin(), counts.end());
}

// Tries every code, not just the candidates, since one already ruled out may split them better. A
// later possible code replaces an impossible one at the same worst case, but not another possible
// one.
BestGuess bestGuess(const std::vector<int>& candidates)
{
    std::vector<bool> possible(kCodes);
    for (int c : candidates)
        possible[c] = true;
    BestGuess best;
    bool bestPossible = false;
    for (int g = 0; g < kCodes; ++g) {
        const int worst = worstCase(candidates, g);
        // Codes are tried from the lowest, so a later one wins a tie only by being possible.
        if (best.guess < 0 || worst < best.worst
            || (worst == best.worst && possible[g] && !bestPossible)) {
            best = {g, worst};
            bestPossible = possible[g];
        }
    }
    return best;
}

std::vector<PlayedLine> playedLines(const GameState& state, int unscoredLine)
{
    std::vector<PlayedLine> lines;
    for (int line = 1; line <= kLines; ++line) {
        Code guess{};
        for (int i = 0; i < kCells; ++i)
            guess[i] = state.guess(line, i);
        // A line with any empty cell is not a guess yet, and unscoredLine leaves out a full line
        // whose score must not show.
        if (line == unscoredLine || std::find(guess.begin(), guess.end(), kEmpty) != guess.end())
            continue;
        lines.push_back({line, guess, scoreLine(state, line)});
    }
    return lines;
}

GameReview reviewGame(const std::vector<PlayedLine>& lines)
{
    GameReview review;
    std::vector<int> candidates = everyCode();
    for (const PlayedLine& played : lines) {
        ReviewedLine row;
        row.played = played;
        // Measured before this line narrows the candidates, so it tells what the best guess could
        // have guaranteed at that moment. Scores that contradict each other can leave no
        // candidates, which gives 0.
        row.bestWorst = candidates.empty() ? 0 : bestGuess(candidates).worst;
        const int guess = codeIndex(played.guess);
        if (guess < 0)
            continue; // not a code of four different pieces: the board never holds one
        // Must also precede the narrowing: it asks whether earlier answers had excluded this
        // guess.
        row.ruledOut = !std::binary_search(candidates.begin(), candidates.end(), guess);
        candidates = consistentWith(candidates, guess, answerKey(played.score));
        row.remaining = static_cast<int>(candidates.size());
        // Overwritten on each line, so the last reviewed line decides.
        review.won = played.score.exact == kCells;
        review.lines.push_back(row);
    }
    return review;
}

const StrategyFigures& referenceFigures()
{
    // Plays the strategy against every secret once, on the first call, and keeps the result.
    static const StrategyFigures figures = [] {
        StrategyFigures f;
        playReference(everyCode(), 1, f);
        long total = 0;
        for (int line = 1; line < static_cast<int>(f.gamesWonOnLine.size()); ++line) {
            f.games += f.gamesWonOnLine[line];
            total += static_cast<long>(line) * f.gamesWonOnLine[line];
            if (f.gamesWonOnLine[line] > 0)
                f.worst = line;
        }
        f.average = f.games > 0 ? static_cast<double>(total) / f.games : 0;
        return f;
    }();
    return figures;
}

QString remainingText(int codes)
{
    return QStringLiteral("เหลือ %1 รหัส").arg(codes);
}

QString bestWorstText(int codes)
{
    return QStringLiteral("ดีที่สุดไม่เกิน %1 รหัส").arg(codes);
}

QString ruledOutText()
{
    return QStringLiteral("ตัดไปแล้ว");
}

QString reviewLineText(const ReviewedLine& line, const QStringList& names)
{
    QStringList pieces;
    for (int piece : line.played.guess)
        pieces << names.value(piece);
    // Yellow is common less exact, so exact 1 and common 3 read as red 1, yellow 2.
    QStringList parts{
        QStringLiteral("แถว %1: %2").arg(line.played.line).arg(pieces.join(u' ')),
        QStringLiteral("แดง %1 เหลือง %2")
            .arg(line.played.score.exact)
            .arg(line.played.score.common - line.played.score.exact),
        remainingText(line.remaining)};
    if (line.ruledOut)
        parts << ruledOutText();
    parts << bestWorstText(line.bestWorst);
    return parts.join(QStringLiteral(", "));
}

// Counts the reviewed lines, which can differ from the number of the last line played if one was
// left out.
QString linesUsedText(const GameReview& review)
{
    return QStringLiteral("ใช้ไป %1 แถว %2")
        .arg(review.lines.size())
        .arg(review.won ? QStringLiteral("พบรหัส") : QStringLiteral("ไม่พบรหัส"));
}

QString referenceText(const StrategyFigures& figures)
{
    return QStringLiteral("วิธีอ้างอิงใช้เฉลี่ย %1 แถว มากที่สุด %2 แถว")
        .arg(QString::number(figures.average, 'f', 2))
        .arg(figures.worst);
}
