// Keyboard play's selection rules and the board's spoken texts.
#include "game/selection.h"

int cellAfterPlacing(const GameState& state, int line, int from)
{
    // Starts past `from`, so with cells 0 and 3 empty and `from` 2 this gives 3, not 0.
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
    // Filled cells to the right of the selection are never considered.
    for (int cell = selected; cell >= 0; --cell)
        if (state.guess(line, cell) != kEmpty)
            return cell;
    return -1;
}

QString selectedCellText(const GameState& state, const QStringList& names, int line, int cell)
{
    const int piece = state.guess(line, cell);
    // The name is substituted last, so a "%1" inside it stays as text.
    return QStringLiteral("แถว %1 ช่อง %2: %3")
        .arg(line)
        .arg(cell + 1)
        .arg(piece == kEmpty ? QStringLiteral("ว่าง") : names.value(piece));
}

QString lineResultText(int line, const LineScore& score)
{
    // `common` includes the exact matches: common 3 with exact 1 reads as red 1, yellow 2.
    return QStringLiteral("แถว %1: แดง %2 เหลือง %3")
        .arg(line)
        .arg(score.exact)
        .arg(score.common - score.exact);
}
