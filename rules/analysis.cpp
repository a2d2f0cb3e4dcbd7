// The analysis of a finished game: the codes, the table of their scores, what each line left,
// the best guess and the reference strategy.
#include "rules/analysis.h"

#include "rules/selection.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace {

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

// The number of bits set in a byte, without relying on a popcount instruction.
constexpr std::array<std::uint8_t, 256> kBits = [] {
    std::array<std::uint8_t, 256> bits{};
    for (int i = 1; i < 256; ++i)
        bits[i] = static_cast<std::uint8_t>(bits[i / 2] + i % 2);
    return bits;
}();

// answerKey of every pair, guess major: 2.8 MB, a few milliseconds to fill.
std::vector<std::uint8_t> makeTable()
{
    const std::vector<Code>& codes = allCodes();
    // Each code as the set of its pieces, and as its four pieces in four nibbles.
    std::vector<unsigned> pieces(kCodes);
    std::vector<unsigned> places(kCodes);
    for (int i = 0; i < kCodes; ++i) {
        for (int cell = 0; cell < kCells; ++cell) {
            pieces[i] |= 1u << codes[i][cell];
            places[i] |= static_cast<unsigned>(codes[i][cell]) << (4 * cell);
        }
    }
    std::vector<std::uint8_t> table(static_cast<size_t>(kCodes) * kCodes);
    for (int g = 0; g < kCodes; ++g) {
        for (int s = 0; s < kCodes; ++s) {
            // The pieces are different, so each guessed piece matches at most one secret slot.
            const int common = kBits[pieces[g] & pieces[s]];
            // A nibble of the difference is zero where the cells agree (pieces take 3 bits):
            // one bit for each cell that differs, gathered into the low four.
            const unsigned d = places[g] ^ places[s];
            const unsigned m = (d | d >> 1 | d >> 2) & 0x1111u;
            const int exact = kCells - kBits[(m | m >> 3 | m >> 6 | m >> 9) & 0xFu];
            table[static_cast<size_t>(g) * kCodes + s]
                = static_cast<std::uint8_t>(answerKey({exact, common}));
        }
    }
    return table;
}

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
    const int guess = bestGuess(candidates).guess;
    std::array<std::vector<int>, kAnswerKeys> split;
    const std::uint8_t* row = tableRow(guess);
    for (int c : candidates)
        split[row[c]].push_back(c);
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

int codeIndex(const Code& code)
{
    const std::vector<Code>& codes = allCodes();
    const auto it = std::lower_bound(codes.begin(), codes.end(), code);
    return it != codes.end() && *it == code ? static_cast<int>(it - codes.begin()) : -1;
}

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

std::vector<int> consistentWith(const std::vector<int>& candidates, int guess, int answer)
{
    std::vector<int> out;
    const std::uint8_t* row = tableRow(guess);
    for (int c : candidates)
        if (row[c] == answer)
            out.push_back(c);
    return out;
}

// The worst case of the guess, or a number above `bound` as soon as it is sure to exceed it:
// most guesses lose to the best one so far within a few codes.
int worstCaseUpTo(const std::vector<int>& candidates, int guess, int bound)
{
    std::array<int, kAnswerKeys> counts{};
    const std::uint8_t* row = tableRow(guess);
    int worst = 0;
    for (int c : candidates) {
        worst = std::max(worst, ++counts[row[c]]);
        if (worst > bound)
            break;
    }
    return worst;
}

int worstCase(const std::vector<int>& candidates, int guess)
{
    return worstCaseUpTo(candidates, guess, kCodes);
}

BestGuess bestGuess(const std::vector<int>& candidates)
{
    // One or two codes left: either of them leaves one whatever the answer, as well as any
    // guess can, and the lower one wins the tie.
    if (candidates.size() <= 2)
        return {*std::min_element(candidates.begin(), candidates.end()), 1};
    std::vector<bool> possible(kCodes);
    for (int c : candidates)
        possible[c] = true;
    BestGuess best;
    bool bestPossible = false;
    for (int g = 0; g < kCodes; ++g) {
        const int worst = worstCaseUpTo(candidates, g, best.guess < 0 ? kCodes : best.worst);
        // Codes are tried from the lowest, so a later one wins a tie only by being possible.
        if (best.guess < 0 || worst < best.worst
            || (worst == best.worst && possible[g] && !bestPossible)) {
            best = {g, worst};
            bestPossible = possible[g];
        }
    }
    return best;
}

std::vector<PlayedLine> playedLines(const GameState& state)
{
    std::vector<PlayedLine> lines;
    for (int line = 1; line <= state.scoredLines; ++line) {
        Code guess{};
        for (int i = 0; i < kCells; ++i)
            guess[i] = state.guess(line, i);
        lines.push_back({line, guess, scoreLine(state, line)});
    }
    return lines;
}

GameReview reviewGame(const std::vector<PlayedLine>& lines)
{
    // Before line 1 every code is possible, whatever the game: worked out once a run.
    static const int firstBestWorst = bestGuess(everyCode()).worst;
    GameReview review;
    std::vector<int> candidates = everyCode();
    for (const PlayedLine& played : lines) {
        ReviewedLine row;
        row.played = played;
        row.bestWorst = review.lines.empty() ? firstBestWorst
            : candidates.empty()             ? 0
                                             : bestGuess(candidates).worst;
        const int guess = codeIndex(played.guess);
        if (guess < 0)
            continue; // not a code of four different pieces: the board never holds one
        row.ruledOut = !std::binary_search(candidates.begin(), candidates.end(), guess);
        candidates = consistentWith(candidates, guess, answerKey(played.score));
        row.remaining = static_cast<int>(candidates.size());
        review.won = played.score.exact == kCells;
        review.lines.push_back(row);
    }
    return review;
}

const StrategyFigures& referenceFigures()
{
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
    QStringList parts{
        QStringLiteral("แถว %1: %2").arg(line.played.line).arg(pieces.join(u' ')),
        pegsText(line.played.score),
        remainingText(line.remaining)};
    if (line.ruledOut)
        parts << ruledOutText();
    parts << bestWorstText(line.bestWorst);
    return parts.join(QStringLiteral(", "));
}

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
