// A code breaker for the end-to-end games: keeps the codes that agree with every answer so far
// and picks the guess whose worst answer leaves the fewest of them.
#pragma once

#include <array>
#include <vector>

namespace e2e {

// Four different piece indices 0..7, cell 0 first.
using Code = std::array<int, 4>;

// What the pegs of a line say: red pegs, and red plus yellow pegs.
struct Answer {
    int exact = 0;
    int common = 0;
    bool operator==(const Answer&) const = default;
};

Answer scoreGuess(const Code& guess, const Code& secret);
// All 1,680 codes, 0123 first.
std::vector<Code> everyCode();

class Solver {
public:
    Solver();
    // The next line to play; the first one is fixed so a game starts at once.
    Code next() const;
    void add(const Code& guess, const Answer& answer);
    int remaining() const { return static_cast<int>(candidates_.size()); }

private:
    std::vector<Code> all_;
    std::vector<Code> candidates_;
};

} // namespace e2e
