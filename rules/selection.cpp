// Keyboard play's selection rules and the board's spoken texts.
#include "rules/selection.h"

#include "rules/texts.h"

#include <algorithm>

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
    // Starting from a copy means each branch below changes only the fields its move affects; the
    // cell, slot and currentCell carry over unless a branch sets them.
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
            to = Selection{Place::Line, 1, from.cell, from.slot, from.currentCell, false};
        else if (move == SelectionMove::Up && over)
            to.place = Place::Code;
        break;
    case Place::Code:
        // Down enters the lines from above, at the top scored line. Up matches no branch here,
        // since nothing lies beyond the code.
        if (across)
            to.cell = std::clamp(from.cell + step, 0, kCells - 1);
        else if (move == SelectionMove::Down && top >= 1)
            to = Selection{Place::Line, top, from.cell, from.slot, from.currentCell, false};
        else if (move == SelectionMove::Down)
            to.place = Place::Palette;
        break;
    }
    // This test must come before arrived is recomputed. A blocked move then returns a value equal
    // to `from` even when `from` had just arrived.
    if (to == from)
        return from;
    // A step between cells of one line clears the flag, so only the cell is read next.
    to.arrived = to.place != from.place || (to.place == Place::Line && to.line != from.line);
    // currentCell follows the selection only on the line being played. Moving along an older line
    // leaves the cell for the next digit or take-back as it was.
    if (to.place == Place::Line && s.bPlaying && to.line == s.nLine)
        to.currentCell = to.cell;
    return to;
}

BoardAction boardAction(const GameState& s, bool played, const BoardKey& key)
{
    // This comes first because an open ending silences even the clock key, which would otherwise
    // pass whatever the state of the game.
    if (s.ending)
        return BoardAction::None;
    if (key.clock)
        return BoardAction::ReadClock;
    const bool edit = key.slot >= 0 || key.takeBack;
    // Two cases pass: a running game with an edit or an arrow, and a finished game with an arrow.
    // A digit after the game stops here.
    if (!(s.bPlaying && (edit || key.move)) && !(!s.bPlaying && played && key.move))
        return BoardAction::None;
    // A completed line waiting to be scored takes nothing more, as a drop would not.
    if (s.pendingLine != 0)
        return BoardAction::Hold;
    // An arrow wins if a key also carries a slot, and a slot wins over takeBack.
    if (key.move)
        return BoardAction::Move;
    return key.slot >= 0 ? BoardAction::Place : BoardAction::TakeBack;
}

Selection toCurrentLineCell(const GameState& s, const Selection& from)
{
    return Selection{Place::Line, s.nLine, from.currentCell, from.slot, from.currentCell, false};
}

Selection afterEnding(const GameState& s, const Selection& from)
{
    if (from.place == Place::Line && from.line > s.scoredLines) {
        Selection to = from;
        to.place = Place::Code;
        to.arrived = true;
        return to;
    }
    return from;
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
    const QString cell = selectedCellText(state, names, at.line, at.cell);
    // An unscored line has no pegs to announce yet, so arriving there reads the cell alone.
    if (at.arrived && at.line <= state.scoredLines)
        return spokenAsOne(scoredLineText(state, names, at.line), cell);
    return cell;
}
