// Keyboard play: where the selection may go on the board, the palette and the revealed code,
// where the selected cell of the current line goes, and the texts that read the board aloud.
// Rules only, no window.
#pragma once

#include "rules/gamestate.h"
#include "rules/rules.h"

#include <QString>
#include <QStringList>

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

// The current line's selected cell: where a digit or a take-back acts, wherever the selection
// stood, and where the selection goes for it.
Selection onCurrentLine(const GameState& state, const Selection& from);

// Once the game is over: the selection stays where the board can still be read, and goes from a
// line that was never scored to the revealed code.
Selection afterEnding(const GameState& state, const Selection& from);

// After a piece has gone into cell `from` of the line: the next empty cell to its right,
// wrapping round to the leftmost empty cell; `from` itself when the line has no empty cell.
int cellAfterPlacing(const GameState& state, int line, int from);

// The cell that a take-back from the selected cell empties: the selected cell when it holds a
// piece, else the nearest filled cell to its left; -1 when there is none.
int cellToTakeBack(const GameState& state, int line, int selected);

// The selected cell as a screen reader reads it: "แถว 3 ช่อง 2: Quenna", or "... ว่าง" when it
// is empty. Cells count from 1 here, as a player counts them.
QString selectedCellText(const GameState& state, const QStringList& names, int line, int cell);

// The pegs a line got, as a player reads them: "แดง 1 เหลือง 2".
QString pegsText(const LineScore& score);
// A scored line's result as the pegs show it: "แถว 3: แดง 1 เหลือง 2".
QString lineResultText(int line, const LineScore& score);

// A whole scored line, its pieces in order and its result:
// "แถว 2: Bram, Quenna, Joro, Pock; แดง 1 เหลือง 2".
QString scoredLineText(const GameState& state, const QStringList& names, int line);

// A palette slot by its key and its piece: "ตัวละคร 3: Quenna", or, while the piece stands in
// the current line, "ตัวละคร 3: Quenna อยู่บนกระดาน".
QString paletteSlotText(const GameState& state, const QStringList& names, int slot);

// The revealed code, whole ("รหัสลับ: Bram, Quenna, Joro, Pock") and by cell
// ("รหัสลับ ช่อง 1: Bram").
QString codeText(const GameState& state, const QStringList& names);
QString codeCellText(const GameState& state, const QStringList& names, int cell);

// What the selected place is called for a screen reader: on arrival at a scored line or the
// code the whole of it, then the cell.
QString selectionText(const GameState& state, const QStringList& names, const Selection& at);

// The clock read aloud from the time text as it shows: "03:07 [00:45]" reads
// "เวลา 03:07 แถวนี้ 00:45".
QString clockText(const QString& timeText);

// The news of line 8: "แถว 8 หายไป" when it is covered, "แถว 8 กลับมาแล้ว" when it is back.
QString line8Text(bool covered);

// The tick just taken has left the current line ten seconds of its time; once per line, and never
// on line 8, which has no limit.
bool tenSecondsLeft(const GameState& state);
// "เหลือ 10 วินาที"
QString tenSecondsLeftText();

// Two pieces of news read out as one, so that the second does not cut off the first.
QString bothNews(const QString& first, const QString& second);
