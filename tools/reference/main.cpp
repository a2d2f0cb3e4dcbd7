// Plays the reference strategy of the game review (always the guess with the best worst case,
// ties to a code still possible, then to the lowest code) against each of the 1,680 codes, one
// game after another, and prints on which line each game found its code, the average and the
// worst case. It scores and searches with code of its own, not the game's analysis, so that the
// test that holds the game's figures to these compares two computations.
//
//   reference_strategy
//
// Output, one figure a line: "lines N: GAMES" for every line some game ended on, then
// "games: 1680", "average: 4.xxxx" and "worst: N".
#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <vector>

namespace {

using Code = std::array<int, 4>;

// Red pegs, and red and yellow together, as one number.
int pegs(const Code& guess, const Code& secret)
{
    int red = 0, all = 0;
    for (int i = 0; i < 4; ++i) {
        red += guess[i] == secret[i];
        all += static_cast<int>(std::count(secret.begin(), secret.end(), guess[i]));
    }
    return red * 5 + all;
}

// The guess among all codes whose worst answer leaves the fewest of `left`: a tie goes to a
// code of `left`, then to the lowest code.
int minimax(const std::vector<Code>& codes, const std::vector<int>& left)
{
    int best = -1, bestWorst = 0;
    bool bestPossible = false;
    for (int g = 0; g < static_cast<int>(codes.size()); ++g) {
        std::array<int, 25> split{};
        int worst = 0;
        for (int c : left)
            worst = std::max(worst, ++split[pegs(codes[g], codes[c])]);
        const bool possible = std::find(left.begin(), left.end(), g) != left.end();
        if (best < 0 || worst < bestWorst || (worst == bestWorst && possible && !bestPossible)) {
            best = g;
            bestWorst = worst;
            bestPossible = possible;
        }
    }
    return best;
}

} // namespace

int main()
{
    // Four different pieces out of eight, ordered as their pieces read left to right.
    std::vector<Code> codes;
    for (int n = 0; n < 8 * 8 * 8 * 8; ++n) {
        const Code c{n / 512, n / 64 % 8, n / 8 % 8, n % 8};
        if (c[0] != c[1] && c[0] != c[2] && c[0] != c[3] && c[1] != c[2] && c[1] != c[3] && c[2] != c[3])
            codes.push_back(c);
    }
    std::vector<int> all(codes.size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<int>(i);
    // Games that have seen the same answers stand at the same codes and play the same guess.
    std::map<std::vector<int>, int> guessFor;
    std::map<int, int> games;
    long lines = 0;
    for (int secret = 0; secret < static_cast<int>(codes.size()); ++secret) {
        std::vector<int> left = all;
        for (int line = 1;; ++line) {
            auto found = guessFor.find(left);
            if (found == guessFor.end())
                found = guessFor.emplace(left, minimax(codes, left)).first;
            const int guess = found->second;
            const int answer = pegs(codes[guess], codes[secret]);
            if (guess == secret) {
                ++games[line];
                lines += line;
                break;
            }
            std::vector<int> agree;
            for (int c : left)
                if (pegs(codes[guess], codes[c]) == answer)
                    agree.push_back(c);
            left = agree;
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
