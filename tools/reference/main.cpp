// Plays the reference strategy of the game review (always the guess with the best worst case,
// ties to a code still possible, then to the lowest code) against each of the 1,680 codes, one
// game after another, and prints on which line each game found its code, the average and the
// worst case.
//
//   reference_strategy
//
// Output, one figure a line: "lines N: GAMES" for every line some game ended on, then
// "games: 1680", "average: 4.xxxx" and "worst: N".
#include "rules/analysis.h"

#include <cstdio>
#include <map>
#include <numeric>
#include <vector>

int main()
{
    const std::vector<Code>& codes = allCodes();
    std::vector<int> all(kCodes);
    std::iota(all.begin(), all.end(), 0);
    // Games that have seen the same answers stand at the same codes and play the same guess.
    std::map<std::vector<int>, int> guessFor;
    std::map<int, int> games;
    long lines = 0;
    for (int secret = 0; secret < kCodes; ++secret) {
        std::vector<int> candidates = all;
        for (int line = 1;; ++line) {
            auto found = guessFor.find(candidates);
            if (found == guessFor.end())
                found = guessFor.emplace(candidates, bestGuess(candidates).guess).first;
            const int guess = found->second;
            const LineScore score = scoreGuess(codes[guess], codes[secret]);
            if (score.exact == kCells) {
                ++games[line];
                lines += line;
                break;
            }
            candidates = consistentWith(candidates, guess, answerKey(score));
        }
    }
    int total = 0;
    for (const auto& [line, count] : games) {
        std::printf("lines %d: %d\n", line, count);
        total += count;
    }
    std::printf("games: %d\n", total);
    std::printf("average: %.4f\n", static_cast<double>(lines) / total);
    std::printf("worst: %d\n", games.rbegin()->first);
    return 0;
}
