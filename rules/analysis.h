// The review of a finished game, as rules with no window: every code the secret can be, what
// each line left of them, the best guess at each moment, and the reference strategy a player's
// game is compared with.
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
// The answer of guess g against secret s, both places in allCodes(), as scoreGuess gives it.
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

// Before line 1 every code is possible, and every guess is sure to leave at most 504 of them (its
// worst answer, no red peg and two yellow ones): the best guess then is the lowest code, 0123.
inline constexpr int kFirstBestGuess = 0;
inline constexpr int kFirstBestWorst = 504;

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
    // The best guess before this line, the one the reference strategy would have played there:
    // a place in allCodes().
    int bestGuess = -1;
    // The line's own guess was as good as the best guess: sure to leave no more codes, and a
    // code still possible if the best guess was one (with one code left, any guess leaves one,
    // but only that code wins).
    bool asGood = false;
};

struct GameReview {
    std::vector<ReviewedLine> lines;
    bool won = false; // the last line found the code
    // The lines that the saved optimal strategy takes to find this game's code.
    int optimumLines = 0;
};
// The review of the lines played against `secret`, the game's code.
GameReview reviewGame(const std::vector<PlayedLine>& lines, const Code& secret);

// The reference strategy, always the best guess, played against every code.
struct StrategyFigures {
    // gamesWonOnLine[n]: codes found on line n (index 0 unused).
    std::vector<int> gamesWonOnLine;
    int games = 0;
    double average = 0; // lines a game takes, over every code
    int worst = 0;      // the most lines a game takes
};
// The codes the reference strategy finds on line 1, 2, ...: they are the same in every run, so
// the review shows them from here (playReferenceStrategy() works them out again).
inline constexpr std::array<int, 6> kReferenceWonOnLine{1, 2, 56, 463, 931, 227};
// The figures of kReferenceWonOnLine.
const StrategyFigures& referenceFigures();
// Plays the reference strategy against every code, one line deeper each time, and counts on
// which line each code is found.
StrategyFigures playReferenceStrategy();
