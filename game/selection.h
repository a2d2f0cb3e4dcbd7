// Keyboard play: where the selected cell of the current line goes, and the texts that read the
// board aloud. Rules only, no window.
#pragma once

#include "game/gamestate.h"
#include "game/rules.h"

#include <QString>
#include <QStringList>

// After a piece has gone into cell `from` of the line: the next empty cell to its right,
// wrapping round to the leftmost empty cell; `from` itself when the line has no empty cell.
int cellAfterPlacing(const GameState& state, int line, int from);

// The cell that a take-back from the selected cell empties: the selected cell when it holds a
// piece, else the nearest filled cell to its left; -1 when there is none.
int cellToTakeBack(const GameState& state, int line, int selected);

// The selected cell as a screen reader reads it: "แถว 3 ช่อง 2: Quenna", or "... ว่าง" when it
// is empty. Cells count from 1 here, as a player counts them.
QString selectedCellText(const GameState& state, const QStringList& names, int line, int cell);

// A scored line's result as the pegs show it: "แถว 3: แดง 1 เหลือง 2".
QString lineResultText(int line, const LineScore& score);
