// The analysis of a finished game: the codes, what each line left, the best guess and the
// reference strategy, every answer scored by the game's own scoreGuess.
#include "rules/analysis.h"

#include "rules/optimum.h"

#include <algorithm>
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

std::vector<int> everyCode()
{
    std::vector<int> all(kCodes);
    std::iota(all.begin(), all.end(), 0);
    return all;
}

inline int keyOf(const Code& guess, const Code& secret)
{
    return answerKey(scoreGuess(guess, secret));
}

// The codes at these places side by side, for a search that scores them against many guesses.
std::vector<Code> codesAt(const std::vector<int>& places)
{
    const std::vector<Code>& codes = allCodes();
    std::vector<Code> out;
    out.reserve(places.size());
    for (int c : places)
        out.push_back(codes[c]);
    return out;
}

// The worst case of the guess over `left`, or a number above `bound` as soon as it is sure to
// exceed it: most guesses lose to the best one so far within a few codes.
int worstCaseUpTo(const std::vector<Code>& left, const Code& guess, int bound)
{
    std::array<int, kAnswerKeys> counts{};
    int worst = 0;
    for (const Code& c : left) {
        worst = std::max(worst, ++counts[keyOf(guess, c)]);
        if (worst > bound)
            break;
    }
    return worst;
}

// Plays the best guess on each set of codes still possible, one line deeper each time, and
// counts on which line each code is found.
void playReference(const std::vector<int>& candidates, int line, std::vector<int>& wonOnLine)
{
    const std::vector<Code>& codes = allCodes();
    const Code& guess = codes[bestGuess(candidates).guess];
    std::array<std::vector<int>, kAnswerKeys> split;
    for (int c : candidates)
        split[keyOf(guess, codes[c])].push_back(c);
    if (static_cast<int>(wonOnLine.size()) <= line)
        wonOnLine.resize(line + 1);
    wonOnLine[line] += static_cast<int>(split[kWinKey].size());
    for (int key = 0; key < kAnswerKeys; ++key)
        if (key != kWinKey && !split[key].empty())
            playReference(split[key], line + 1, wonOnLine);
}

StrategyFigures figuresOf(const std::vector<int>& wonOnLine)
{
    StrategyFigures f;
    f.gamesWonOnLine = wonOnLine;
    long total = 0;
    for (int line = 1; line < static_cast<int>(wonOnLine.size()); ++line) {
        f.games += wonOnLine[line];
        total += static_cast<long>(line) * wonOnLine[line];
        if (wonOnLine[line] > 0)
            f.worst = line;
    }
    f.average = f.games > 0 ? static_cast<double>(total) / f.games : 0;
    return f;
}

// The best guess for `candidates` by the rule of bestGuess, trying only `tries` (ascending):
// every guess, or the lowest of each class of guesses that leave the same.
BestGuess bestGuessAmong(const std::vector<int>& candidates, const std::vector<int>& tries)
{
    // One or two codes left: either of them leaves one whatever the answer, as well as any
    // guess can, and the lower one wins the tie.
    if (candidates.size() <= 2)
        return {*std::min_element(candidates.begin(), candidates.end()), 1};
    const std::vector<Code>& codes = allCodes();
    const std::vector<Code> left = codesAt(candidates);
    std::vector<bool> isCandidate(kCodes);
    for (int c : candidates)
        isCandidate[c] = true;
    std::vector<int> possible;
    std::vector<int> others;
    for (int g : tries)
        (isCandidate[g] ? possible : others).push_back(g);
    const int n = static_cast<int>(candidates.size());
    // Thirteen answers besides a win can come back, so a guess leaves at least a thirteenth of
    // the codes at worst (a possible code wins on one of them): a guess that does that is best.
    const int fewestPossible = (n - 1 + 12) / 13;
    const int fewestOther = (n + 12) / 13;
    BestGuess best{-1, kCodes + 1};
    // The codes still possible first, the lowest first: each later one must leave fewer to win.
    for (int g : possible) {
        const int worst = worstCaseUpTo(left, codes[g], best.worst - 1);
        if (worst < best.worst) {
            best = {g, worst};
            if (worst <= fewestPossible)
                return best;
        }
    }
    // Then every other code, the lowest first, which wins only by leaving fewer still.
    for (int g : others) {
        if (best.worst <= fewestOther)
            break;
        const int worst = worstCaseUpTo(left, codes[g], best.worst - 1);
        if (worst < best.worst)
            best = {g, worst};
    }
    return best;
}

// The cells taken in another order and the pieces renamed: (r c)[i] = piece[c[cell[i]]]. No
// answer notices it: a guess and a secret relabelled alike score as before.
struct Relabelling {
    std::array<int, kCells> cell{};
    std::array<int, kPieces> piece{};

    Code of(const Code& c) const
    {
        Code out;
        for (int i = 0; i < kCells; ++i)
            out[i] = piece[c[cell[i]]];
        return out;
    }
};

// The relabellings that leave every guess played as it is (at least one). They leave the
// answers as they are, and so the codes still possible; a guess and its relabelling then leave
// as many codes at worst. They are found among those that keep the first guess: any order of
// the cells, its pieces renamed to stay in their cells, the other four pieces in any order.
std::vector<Relabelling> keepingEvery(const std::vector<Code>& played)
{
    const Code& first = played.front();
    std::array<int, kPieces - kCells> others{};
    for (int piece = 0, k = 0; piece < kPieces; ++piece)
        if (std::find(first.begin(), first.end(), piece) == first.end())
            others[k++] = piece;
    std::vector<Relabelling> out;
    Relabelling r;
    std::iota(r.cell.begin(), r.cell.end(), 0);
    do {
        for (int i = 0; i < kCells; ++i)
            r.piece[first[r.cell[i]]] = first[i];
        std::array<int, kPieces - kCells> renamed = others;
        do {
            for (int k = 0; k < kPieces - kCells; ++k)
                r.piece[others[k]] = renamed[k];
            if (std::all_of(played.begin(), played.end(),
                            [&](const Code& g) { return r.of(g) == g; }))
                out.push_back(r);
        } while (std::next_permutation(renamed.begin(), renamed.end()));
    } while (std::next_permutation(r.cell.begin(), r.cell.end()));
    return out;
}

// The lowest code of each class of codes that the relabellings carry into one another, lowest
// first. The relabellings that keep a set of guesses form a group, so a class is all that one
// code is carried to.
std::vector<int> lowestOfEachClass(const std::vector<Relabelling>& group)
{
    const std::vector<Code>& codes = allCodes();
    std::vector<bool> seen(kCodes);
    std::vector<int> out;
    for (int c = 0; c < kCodes; ++c) {
        if (seen[c])
            continue;
        out.push_back(c);
        for (const Relabelling& r : group)
            seen[codeIndex(r.of(codes[c]))] = true;
    }
    return out;
}

} // namespace

const std::vector<Code>& allCodes()
{
    static const std::vector<Code> codes = makeCodes();
    return codes;
}

int codeIndex(const Code& code)
{
    // The place of every code by its pieces in base 8; -1 for four pieces that are no code.
    static const std::array<short, 8 * 8 * 8 * 8> place = [] {
        std::array<short, 8 * 8 * 8 * 8> t;
        t.fill(-1);
        const std::vector<Code>& codes = allCodes();
        for (int c = 0; c < kCodes; ++c)
            t[((codes[c][0] * 8 + codes[c][1]) * 8 + codes[c][2]) * 8 + codes[c][3]] =
                static_cast<short>(c);
        return t;
    }();
    int at = 0;
    for (int piece : code) {
        if (piece < 0 || piece >= kPieces)
            return -1;
        at = at * kPieces + piece;
    }
    return place[at];
}

int answerOf(int guess, int secret)
{
    const std::vector<Code>& codes = allCodes();
    return keyOf(codes[guess], codes[secret]);
}

std::vector<int> consistentWith(const std::vector<int>& candidates, int guess, int answer)
{
    const std::vector<Code>& codes = allCodes();
    std::vector<int> out;
    for (int c : candidates)
        if (keyOf(codes[guess], codes[c]) == answer)
            out.push_back(c);
    return out;
}

int worstCase(const std::vector<int>& candidates, int guess)
{
    return worstCaseUpTo(codesAt(candidates), allCodes()[guess], kCodes);
}

BestGuess bestGuess(const std::vector<int>& candidates)
{
    return bestGuessAmong(candidates, everyCode());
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

GameReview reviewGame(const std::vector<PlayedLine>& lines, const Code& secret)
{
    GameReview review;
    review.optimumLines = optimumLines(secret);
    std::vector<int> candidates = everyCode();
    // The best guess for `candidates`, known before line 1 without a search.
    BestGuess best{kFirstBestGuess, kFirstBestWorst};
    bool bestKnown = true;
    std::vector<Code> guesses; // the lines so far
    for (const PlayedLine& played : lines) {
        const int guess = codeIndex(played.guess);
        if (guess < 0)
            continue; // not a code of four different pieces: the board never holds one
        // Guesses that a relabelling keeping every line so far carries into one another leave
        // as many codes: one of each class is tried.
        if (!bestKnown)
            best = candidates.empty()
                ? BestGuess{-1, 0}
                : bestGuessAmong(candidates, lowestOfEachClass(keepingEvery(guesses)));
        ReviewedLine row;
        row.played = played;
        row.bestWorst = best.worst;
        row.bestGuess = best.guess;
        row.ruledOut = !std::binary_search(candidates.begin(), candidates.end(), guess);
        // As good: as few left at worst, and able to win whenever the best guess was.
        row.asGood = worstCase(candidates, guess) <= best.worst
            && (!row.ruledOut
                || !std::binary_search(candidates.begin(), candidates.end(), best.guess));
        guesses.push_back(played.guess);
        std::vector<int> next = consistentWith(candidates, guess, answerKey(played.score));
        // A line that rules nothing out leaves the same codes, and the same best guess.
        bestKnown = next.size() == candidates.size();
        candidates = std::move(next);
        row.remaining = static_cast<int>(candidates.size());
        review.won = played.score.exact == kCells;
        review.lines.push_back(row);
    }
    return review;
}

const StrategyFigures& referenceFigures()
{
    static const StrategyFigures figures = [] {
        std::vector<int> wonOnLine{0};
        wonOnLine.insert(wonOnLine.end(), kReferenceWonOnLine.begin(), kReferenceWonOnLine.end());
        return figuresOf(wonOnLine);
    }();
    return figures;
}

StrategyFigures playReferenceStrategy()
{
    std::vector<int> wonOnLine;
    playReference(everyCode(), 1, wonOnLine);
    return figuresOf(wonOnLine);
}
