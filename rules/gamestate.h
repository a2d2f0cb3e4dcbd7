// The state of a game, owned by the main window for the whole run.
#pragma once

#include <array>

inline constexpr int kEmpty = -1;   // an empty cell
inline constexpr int kLines = 8;    // guess lines, 1 at the bottom of the board
inline constexpr int kCells = 4;    // cells of a line, 0 at the left
inline constexpr int kPieces = 8;   // palette slots, pieces 0..7

// How a game ended; each value is the letter the record of games keeps for it.
enum class Ending : char {
    Won = 'W',        // the code found
    LostByLines = 'L', // line 8 used up without it
    LostCovered = 'C', // line 7 used up late while line 8 was covered
    GaveUp = 'G',      // the player gave up
};

struct GameState {
    // nGuess[cell][N - 1]: the piece in cell 0..3 of line N, or kEmpty. While a game runs,
    // lines below nLine are full, lines above it are empty, and a piece standing in line
    // nLine has an empty palette slot.
    std::array<std::array<int, kLines>, kCells> nGuess{};
    // The secret code: four different pieces.
    std::array<int, kCells> nSecret{};
    // A game is running.
    bool bPlaying = false;
    // The current line, 1..8: the only one that takes pieces.
    int nLine = 1;
    // The lines still to be used: 7 while line 8 is covered, 8 otherwise.
    int nMaxLine = 8;
    // The game clock; nSecond is 0..59, minutes have no bound.
    int nMinute = 0;
    int nSecond = 0;
    // Seconds spent on the current line, 0..nLineLimit: it stops counting at the limit.
    int nLineSecond = 0;
    // Seconds allowed for one line.
    int nLineLimit = 45;
    // Sound cues are wanted.
    bool bSound = true;
    // Lines 1..scoredLines of this game have been scored and carry their pegs.
    int scoredLines = 0;
    // A completed line waiting to be scored once its drop event has returned (0: none); no
    // piece moves until then.
    int pendingLine = 0;
    // An ending's message is open: the clocks stand still, the time of a win is the time the
    // code was found, and the board takes nothing.
    bool ending = false;

    int& guess(int line, int cell) { return nGuess[cell][line - 1]; }
    int guess(int line, int cell) const { return nGuess[cell][line - 1]; }

    // A piece is in its palette slot when it does not stand in the current line.
    bool inSlot(int piece) const;
    // The piece stands on the board, away from its slot, in the current line of a running
    // game; once a game is over every slot holds its piece again.
    bool onBoard(int piece) const { return bPlaying && !inSlot(piece); }
    // The board takes this piece into cell `cell` of line N now: a game runs and is not ending,
    // no completed line waits, N is the current line, the cell is empty and the piece is in
    // its slot. Every way in (a drop, a key) asks this.
    bool mayPlace(int line, int cell, int piece) const;
    // The piece in cell `cell` of line N may go back to its slot now, on the same terms.
    bool mayTakeBack(int line, int cell) const;
};
