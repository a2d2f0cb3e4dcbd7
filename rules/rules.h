// The rules of the game that need no window: scoring a line, the line advance and its
// decision, the clock tick and the time text.
#pragma once

#include "rules/gamestate.h"

#include <QString>

#include <array>

// Four pieces of a line or of the secret, cell 0 first.
using Code = std::array<int, kCells>;

struct LineScore {
    int exact = 0;  // right piece in the right place: red pegs
    int common = 0; // right piece anywhere: exact red pegs, then common - exact yellow ones
};

// The one scoring of the game: a guess against a secret of four different pieces, as the pegs
// answer it. Each guessed piece is counted once for every cell of the secret that holds it.
constexpr LineScore scoreGuess(const Code& guess, const Code& secret)
{
    LineScore score;
    for (int i = 0; i < kCells; ++i) {
        for (int p = 0; p < kCells; ++p) {
            if (guess[i] == secret[p]) {
                ++score.common;
                score.exact += i == p;
            }
        }
    }
    return score;
}

// Scores line N of the state against the secret.
LineScore scoreLine(const GameState& state, int line);

// The pegs of a score, left to right, as the board and the review draw them: red ones first,
// then yellow ones, then empty places.
enum class Peg { None, Red, Yellow };
std::array<Peg, kCells> pegsOf(const LineScore& score);

enum class LineOutcome { Continue, Win, Lose };

// After line N is scored: counts it as scored, moves the game to the next line (lines 1 to 7),
// uncovering line 8 when the line was completed in time, and decides how the game goes on.
LineOutcome advanceLine(GameState& state, int line, const LineScore& score);

// One second of the clocks; true when the current line has just run out of time and covers
// line 8.
bool tickClock(GameState& state);

// The tick just taken has left the current line ten seconds of its time; once per line, and never
// on line 8, which has no limit.
bool tenSecondsLeft(const GameState& state);

// "MM:SS [00:LL]" from the game clock and the line clock.
QString MakeTimeText(int nMinute, int nSecond, int nLineSecond);
inline QString MakeTimeText(const GameState& s)
{
    return MakeTimeText(s.nMinute, s.nSecond, s.nLineSecond);
}

// Clears the board and draws a fresh start: every cell empty, line 1, line 8 open, clocks at 0.
void resetForNewGame(GameState& state, const std::array<int, kCells>& secret);
