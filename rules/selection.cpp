// Keyboard play's selection rules and the board's spoken texts.
#include "rules/selection.h"

#include "rules/texts.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

using Place = Selection::Place;

// The highest line the selection reaches: the current line while a game runs, the last scored
// line after it (0: none).
int topLine(const GameState& s)
{
    return s.bPlaying ? s.nLine : s.scoredLines;
}

} // namespace

Selection moveSelection(const GameState& s, const Selection& from, SelectionMove move)
{
    Selection to = from;
    const int top = topLine(s);
    const bool over = !s.bPlaying;
    const int step = move == SelectionMove::Left ? -1 : 1;
    const bool across = move == SelectionMove::Left || move == SelectionMove::Right;
    switch (from.place) {
    case Place::Line:
        if (across)
            to.cell = std::clamp(from.cell + step, 0, kCells - 1);
        else if (move == SelectionMove::Down && from.line > 1)
            --to.line;
        else if (move == SelectionMove::Down)
            to.place = Place::Palette;
        else if (from.line < top)
            ++to.line;
        else if (over)
            to.place = Place::Code;
        break;
    case Place::Palette:
        if (across)
            to.slot = std::clamp(from.slot + step, 0, kPieces - 1);
        else if (move == SelectionMove::Up && top >= 1)
            to = Selection{Place::Line, 1, cellAboveSlot(from.slot), from.slot, from.currentCell,
                           false};
        else if (move == SelectionMove::Up && over)
            to.place = Place::Code;
        break;
    case Place::Code:
        if (across)
            to.cell = std::clamp(from.cell + step, 0, kCells - 1);
        else if (move == SelectionMove::Down && top >= 1)
            to = Selection{Place::Line, top, from.cell, from.slot, from.currentCell, false};
        else if (move == SelectionMove::Down)
            to.place = Place::Palette;
        break;
    }
    if (to == from)
        return from;
    to.arrived = to.place != from.place || (to.place == Place::Line && to.line != from.line);
    if (to.place == Place::Line && s.bPlaying && to.line == s.nLine)
        to.currentCell = to.cell;
    return to;
}

BoardAction boardAction(const GameState& s, bool played, const BoardKey& key)
{
    if (s.ending)
        return BoardAction::None;
    if (key.clock)
        return BoardAction::ReadClock;
    if (key.newGame)
        return s.bPlaying ? BoardAction::Refuse : BoardAction::None;
    const bool edit = key.slot >= 0 || key.takeBack;
    if (!s.bPlaying && played && edit)
        return BoardAction::Refuse;
    if (!(s.bPlaying && (edit || key.move)) && !(!s.bPlaying && played && key.move))
        return BoardAction::None;
    // A completed line waiting to be scored takes nothing more, as a drop would not.
    if (s.pendingLine != 0)
        return BoardAction::Hold;
    if (key.move)
        return BoardAction::Move;
    return key.slot >= 0 ? BoardAction::Place : BoardAction::TakeBack;
}

Selection toCurrentLineCell(const GameState& s, const Selection& from)
{
    return Selection{Place::Line, s.nLine, from.currentCell, from.slot, from.currentCell, false};
}

Selection afterEnding(const GameState&, const Selection& from)
{
    // The code is what every ending is about: the selection goes there, onto the cell it stood
    // on, and reads the whole code on its way in.
    Selection to = from;
    if (from.place == Place::Palette)
        to.cell = cellAboveSlot(from.slot);
    to.place = Place::Code;
    to.arrived = true;
    return to;
}

int cellAfterPlacing(const GameState& state, int line, int from)
{
    // Two scans make the wrap: first right of `from`, then from cell 0 up to it. With `from` 2 and
    // cells 0 and 1 empty, the first finds nothing at cell 3 and the second returns 0.
    for (int cell = from + 1; cell < kCells; ++cell)
        if (state.guess(line, cell) == kEmpty)
            return cell;
    for (int cell = 0; cell < from; ++cell)
        if (state.guess(line, cell) == kEmpty)
            return cell;
    return from;
}

int cellToTakeBack(const GameState& state, int line, int selected)
{
    // Cells to the right are not searched. With pieces in cells 0 and 1 and cell 3 selected the
    // answer is 1; with a piece only in cell 2 and cell 0 selected it is -1.
    for (int cell = selected; cell >= 0; --cell)
        if (state.guess(line, cell) != kEmpty)
            return cell;
    return -1;
}

QString selectionText(const GameState& state, const QStringList& names, const Selection& at)
{
    switch (at.place) {
    case Place::Palette:
        return paletteSlotText(state, names, at.slot);
    case Place::Code:
        return at.arrived ? spokenAsOne(codeText(state, names), codeCellText(state, names, at.cell))
                          : codeCellText(state, names, at.cell);
    case Place::Line:
        break;
    }
    QString cell = selectedCellText(state, names, at.line, at.cell);
    // Completing this line ends the game unless it wins: every cell of it says so.
    if (at.line == state.nLine && onLastLine(state))
        cell = spokenAsOne(cell, lastLineText(at.line));
    if (at.arrived && at.line <= state.scoredLines)
        return spokenAsOne(scoredLineText(state, names, at.line), cell);
    return cell;
}

Refusal keyRefusal(const GameState& s, const BoardKey& key, int currentCell)
{
    if (key.newGame)
        return s.bPlaying ? Refusal::GameRunning : Refusal::None;
    if (!s.bPlaying)
        return key.slot >= 0 || key.takeBack ? Refusal::GameOver : Refusal::None;
    if (key.takeBack)
        return cellToTakeBack(s, s.nLine, currentCell) < 0 ? Refusal::NothingToTakeBack
                                                            : Refusal::None;
    if (key.slot < 0)
        return Refusal::None;
    if (s.guess(s.nLine, currentCell) != kEmpty)
        return Refusal::CellFilled;
    if (!s.inSlot(key.slot))
        return Refusal::PieceInLine;
    return Refusal::None;
}

Ending lossOnLine(int line)
{
    return line >= kLines ? Ending::LostByLines : Ending::LostCovered;
}

bool onLastLine(const GameState& s)
{
    return s.bPlaying && s.nMaxLine < kLines && s.nLine == s.nMaxLine;
}

int cellAboveSlot(int slot)
{
    // Both panels start at the same x of the window; in twips from there, a cell's middle is
    // its x plus half of 405, a slot's 30 + 480 per slot plus half of 405.
    constexpr std::array<int, kCells> cellX{540, 1200, 1875, 2550};
    const int slotMiddle = 30 + 480 * slot + 405 / 2;
    int best = 0;
    for (int cell = 1; cell < kCells; ++cell)
        if (std::abs(cellX[cell] + 405 / 2 - slotMiddle)
            < std::abs(cellX[best] + 405 / 2 - slotMiddle))
            best = cell;
    return best;
}
