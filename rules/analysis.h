// The review of a finished game, as rules with no window: every code the secret can be, the
// score of every pair of codes, what each line left of them, the best guess at each moment, and
// the reference strategy a player's game is compared with.
#pragma once

#include "rules/gamestate.h"
#include "rules/rules.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// Four different pieces out of eight, in four places: 8 * 7 * 6 * 5.
inline constexpr int kCodes = 1680;

// Every code, ordered as their four piece indices read left to right: 0123, 0124, ... 7654.
// A code is named by its place in this list.
const std::vector<Code>& allCodes();
// The place of a code in allCodes(); -1 for a line that is no code (an empty cell, a piece
// outside 0..7 or one piece twice).
int codeIndex(const Code& code);

// An answer as one small number, so that answers index a table: exact * 5 + common, 0..24.
inline constexpr int kAnswerKeys = 25;
inline constexpr int answerKey(const LineScore& s) { return s.exact * 5 + s.common; }
inline constexpr int kWinKey = kCells * 5 + kCells;
// The answer of guess g against secret s, both places in allCodes(), from a table of every pair
// tabulated on first use.
int answerOf(int guess, int secret);

// Of `candidates`, those that would have given `answer` to `guess`: what is still possible.
std::vector<int> consistentWith(const std::vector<int>& candidates, int guess, int answer);
// The most codes of `candidates` that the guess may leave, over every answer it can get (a
// winning answer leaves one).
int worstCase(const std::vector<int>& candidates, int guess);

struct BestGuess {
    int guess = -1; // a place in allCodes()
    int worst = 0;  // the most codes it may leave
};
// The guess among all codes, possible or not, whose worst case leaves fewest codes; a tie goes
// first to a code still possible, then to the lowest code. Needs at least one candidate.
BestGuess bestGuess(const std::vector<int>& candidates);

// A line of a finished game as it was scored.
struct PlayedLine {
    int line = 0; // 1..8
    Code guess{};
    LineScore score;
};
// The lines of the game on the board that were scored, with their pegs: a line still being
// filled, or full but never scored when the game ended, is not among them.
std::vector<PlayedLine> playedLines(const GameState& state);

struct ReviewedLine {
    PlayedLine played;
    // Codes that agree with this line's answer and every earlier one: 1 after a win.
    int remaining = 0;
    // The guess disagreed with an earlier answer: it could no longer have been the code.
    bool ruledOut = false;
    // The fewest codes that the best guess before this line was sure to leave.
    int bestWorst = 0;
};

struct GameReview {
    std::vector<ReviewedLine> lines;
    bool won = false; // the last line found the code
};
GameReview reviewGame(const std::vector<PlayedLine>& lines);

// The reference strategy, always the best guess, played against every code.
struct StrategyFigures {
    // gamesWonOnLine[n]: codes found on line n (index 0 unused).
    std::vector<int> gamesWonOnLine;
    int games = 0;
    double average = 0; // lines a game takes, over every code
    int worst = 0;      // the most lines a game takes
};
// Computed once, on first use.
const StrategyFigures& referenceFigures();
