// The analysis of a finished game: the codes, the table of their scores, what each line left,
// the best guess and the reference strategy.
#include "rules/analysis.h"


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

// answerKey of every pair, guess major: 2.8 MB, filled from the game's own scoring.
std::vector<std::uint8_t> makeTable()
{
    const std::vector<Code>& codes = allCodes();
    std::vector<std::uint8_t> table(static_cast<size_t>(kCodes) * kCodes);
    std::uint8_t* cell = table.data();
    for (const Code& guess : codes)
        for (const Code& secret : codes)
            *cell++ = static_cast<std::uint8_t>(answerKey(scoreGuess(guess, secret)));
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

