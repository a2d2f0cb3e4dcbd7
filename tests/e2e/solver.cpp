// The code breaker: minimax over the 1680 codes of four different pieces out of eight.
#include "solver.h"

#include <algorithm>
#include <limits>

namespace e2e {

Answer scoreGuess(const Code& guess, const Code& secret)
{
    // The pieces within a code differ, so each guessed piece matches at most one secret cell.
    // Guess 0 1 2 3 against 0 2 1 4 gives exact 1 and common 3, the exact one included.
    Answer a;
    for (int i = 0; i < 4; ++i) {
        if (guess[i] == secret[i])
            ++a.exact;
        for (int p = 0; p < 4; ++p)
            if (guess[i] == secret[p])
                ++a.common;
    }
    return a;
}

std::vector<Code> everyCode()
{
    std::vector<Code> out;
    for (int a = 0; a < 8; ++a)
        for (int b = 0; b < 8; ++b)
            for (int c = 0; c < 8; ++c)
                for (int d = 0; d < 8; ++d)
                    if (a != b && a != c && a != d && b != c && b != d && c != d)
                        out.push_back({a, b, c, d});
    return out;
}

Solver::Solver() : all_(everyCode()), candidates_(all_)
{
}

Code Solver::next() const
{
    if (candidates_.size() == all_.size())
        return {0, 1, 2, 3};
    // Playing one of two either wins or leaves the other; the list must not be empty here.
    if (candidates_.size() <= 2)
        return candidates_.front();
    Code best = candidates_.front();
    int bestWorst = std::numeric_limits<int>::max();
    bool bestIsCandidate = true;
    // Ruled-out codes are tried too, as one may split the candidates better.
    for (const Code& guess : all_) {
        std::array<int, 25> buckets{};
        for (const Code& secret : candidates_) {
            const Answer a = scoreGuess(guess, secret);
            // Both counts run from 0 to 4, so each pair has its own bucket: exact 1, common 3 is
            // 8.
            ++buckets[a.exact * 5 + a.common];
        }
        const int worst = *std::max_element(buckets.begin(), buckets.end());
        const bool isCandidate = buckets[4 * 5 + 4] > 0;
        // A guess that may win outright is preferred among equally good ones.
        if (worst < bestWorst || (worst == bestWorst && isCandidate && !bestIsCandidate)) {
            best = guess;
            bestWorst = worst;
            bestIsCandidate = isCandidate;
        }
    }
    return best;
}

void Solver::add(const Code& guess, const Answer& answer)
{
    // Contradictory answers can empty the list, so check remaining() before next().
    std::erase_if(candidates_, [&](const Code& c) { return !(scoreGuess(guess, c) == answer); });
}

} // namespace e2e
