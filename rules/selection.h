// Keyboard play: where the selection may go on the board, the palette and the revealed code,
// where the selected cell of the current line goes, and the texts that read the board aloud.
// Rules only, no window.
#pragma once

#include "rules/gamestate.h"
#include "rules/rules.h"

#include <QString>
#include <QStringList>

#include <optional>

// Where the keyboard's selection stands.
struct Selection {
    enum class Place { Line, Palette, Code };
    Place place = Place::Line;
    // The line, 1..8, while on a line.
    int line = 1;
    // The cell, 0..3, on a line or on the revealed code; kept while on the palette.
    int cell = 0;
    // The palette slot, 0..7, while on the palette; kept elsewhere.
    int slot = 0;
    // The current line's selected cell, where a digit or a take-back acts from anywhere; while
    // the selection is on the current line, its cell.
    int currentCell = 0;
    // The selection has just come onto this line or the code from elsewhere: it reads the whole
    // of it before the cell.
    bool arrived = false;

    bool operator==(const Selection&) const = default;
};

enum class SelectionMove { Up, Down, Left, Right };

// Where a move takes the selection. While a game runs it reaches the scored lines, the current
// line (Up stops there) and the palette below line 1; after the game, the scored lines, the
// palette and the revealed code above them. Up and Down keep the cell; Left and Right stop at
// the ends.
Selection moveSelection(const GameState& state, const Selection& from, SelectionMove move);

// A key of the board, as the window tells it: what the player typed, not yet what it does.
struct BoardKey {
    // The palette slot, 0..7, that the key places, or -1.
    int slot = -1;
    // Backspace or Delete.
    bool takeBack = false;
    // An arrow.
    std::optional<SelectionMove> move;
    // The key that reads the clock aloud.
    bool clock = false;
    // F2 reaching the board: the menu's command took it not, since a game runs.
    bool newGame = false;
};

// What a key of the board does.
enum class BoardAction {
    None,      // nothing: the key is not the board's
    ReadClock, // reads the clock aloud and moves nothing
    Hold,      // taken, and nothing moves: a completed line waits to be scored
    Move,      // the selection moves
    Place,     // the slot's piece goes into the current line's selected cell
    TakeBack,  // a piece of the current line goes back to its slot
    Refuse,    // taken, and refused: the player is told why (see keyRefusal)
};

// While a game runs, its keys edit the current line and move the selection; after a game (once
// one has been `played`), the arrows read its board back and nothing changes it; while an
// ending's messages are open the board takes no key at all. The clock key reads the clock at
// any other time. A digit or a take-back after the game, and F2 during it, are refused.
BoardAction boardAction(const GameState& state, bool played, const BoardKey& key);

// The current line's selected cell: where a digit or a take-back acts, wherever the selection
// stood, and where the selection goes for it.
Selection toCurrentLineCell(const GameState& state, const Selection& from);

// Once the game is over: the selection stays where the board can still be read, and goes from a
// line that was never scored to the revealed code.
Selection afterEnding(const GameState& state, const Selection& from);

// After a piece has gone into cell `from` of the line: the next empty cell to its right,
// wrapping round to the leftmost empty cell; `from` itself when the line has no empty cell.
int cellAfterPlacing(const GameState& state, int line, int from);

// The cell that a take-back from the selected cell empties: the selected cell when it holds a
// piece, else the nearest filled cell to its left; -1 when there is none.
int cellToTakeBack(const GameState& state, int line, int selected);

// What the selected place is called for a screen reader: on arrival at a scored line or the
// code the whole of it, then the cell.
QString selectionText(const GameState& state, const QStringList& names, const Selection& at);

// Why a key of the board does nothing; None when it acts.
enum class Refusal {
    None,
    CellFilled,        // a digit on a cell that holds a piece
    PieceInLine,       // a digit whose piece already stands in the line
    NothingToTakeBack, // Backspace or Delete with no piece left of the selected cell
    GameRunning,       // F2 while a game runs
    GameOver,          // a digit or a take-back once the game is over
};

// What stops the key from acting where it acts (the current line's selected cell for an edit),
// in a state where boardAction gives Place, TakeBack or Refuse.
Refusal keyRefusal(const GameState& state, const BoardKey& key, int currentCell);

// A line scored without a win ended the game: on line 8 all eight lines are used, on line 7 the
// covered line 8 was lost.
Ending lossOnLine(int line);

// The current line is the last one the player has: line 8 is covered and line 7 is current.
bool onLastLine(const GameState& state);

// The cell of a line right above a palette slot, as the board stands over the palette: the
// cell whose middle is nearest the slot's.
int cellAboveSlot(int slot);
