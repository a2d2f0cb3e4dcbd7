// Keyboard play's selection rules and the board's spoken texts.
#include "rules/selection.h"

#include <algorithm>

namespace {

using Place = Selection::Place;

// The highest line the selection reaches: the current line while a game runs, the last scored
// line after it (0: none).
int topLine(const GameState& s)
{
    return s.bPlaying ? s.nLine : s.scoredLines;
}

QString pieceName(const QStringList& names, int piece)
{
    return piece == kEmpty ? QStringLiteral("ว่าง") : names.value(piece);
}

QString piecesText(const QStringList& names, const std::array<int, kCells>& pieces)
{
    QStringList out;
    for (int piece : pieces)
        out << pieceName(names, piece);
    return out.join(QStringLiteral(", "));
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
            to = Selection{Place::Line, 1, from.cell, from.slot, from.currentCell, false};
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

Selection onCurrentLine(const GameState& s, const Selection& from)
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
    for (int cell = selected; cell >= 0; --cell)
        if (state.guess(line, cell) != kEmpty)
            return cell;
    return -1;
}

QString selectedCellText(const GameState& state, const QStringList& names, int line, int cell)
{
    return QStringLiteral("แถว %1 ช่อง %2: %3")
        .arg(line)
        .arg(cell + 1)
        .arg(pieceName(names, state.guess(line, cell)));
}

QString pegsText(const LineScore& score)
{
    return QStringLiteral("แดง %1 เหลือง %2").arg(score.exact).arg(score.common - score.exact);
}

QString lineResultText(int line, const LineScore& score)
{
    return QStringLiteral("แถว %1: %2").arg(line).arg(pegsText(score));
}

QString scoredLineText(const GameState& state, const QStringList& names, int line)
{
    std::array<int, kCells> pieces{};
    for (int cell = 0; cell < kCells; ++cell)
        pieces[cell] = state.guess(line, cell);
    return QStringLiteral("แถว %1: %2; %3")
        .arg(line)
        .arg(piecesText(names, pieces), pegsText(scoreLine(state, line)));
}

QString paletteSlotText(const GameState& state, const QStringList& names, int slot)
{
    const QString text = QStringLiteral("ตัวละคร %1: %2").arg(slot + 1).arg(names.value(slot));
    if (state.bPlaying && !state.inSlot(slot))
        return text + QStringLiteral(" อยู่บนกระดาน");
    return text;
}

QString codeText(const GameState& state, const QStringList& names)
{
    return QStringLiteral("รหัสลับ: %1").arg(piecesText(names, state.nSecret));
}

QString codeCellText(const GameState& state, const QStringList& names, int cell)
{
    return QStringLiteral("รหัสลับ ช่อง %1: %2").arg(cell + 1).arg(names.value(state.nSecret[cell]));
}

QString selectionText(const GameState& state, const QStringList& names, const Selection& at)
{
    switch (at.place) {
    case Place::Palette:
        return paletteSlotText(state, names, at.slot);
    case Place::Code:
        return at.arrived ? bothNews(codeText(state, names), codeCellText(state, names, at.cell))
                          : codeCellText(state, names, at.cell);
    case Place::Line:
        break;
    }
    const QString cell = selectedCellText(state, names, at.line, at.cell);
    if (at.arrived && at.line <= state.scoredLines)
        return bothNews(scoredLineText(state, names, at.line), cell);
    return cell;
}

QString clockText(const QString& timeText)
{
    // "MM:SS [00:LL]": the game time before the bracket, the line time inside it.
    const qsizetype open = timeText.indexOf(QLatin1Char('['));
    const qsizetype close = timeText.indexOf(QLatin1Char(']'), open);
    if (open < 0 || close < 0)
        return QStringLiteral("เวลา %1").arg(timeText);
    return QStringLiteral("เวลา %1 แถวนี้ %2")
        .arg(timeText.left(open).trimmed(), timeText.mid(open + 1, close - open - 1));
}

QString line8Text(bool covered)
{
    return covered ? QStringLiteral("แถว 8 หายไป") : QStringLiteral("แถว 8 กลับมาแล้ว");
}

bool tenSecondsLeft(const GameState& state)
{
    return state.nLine != kLines && state.nLineSecond == state.nLineLimit - 10;
}

QString tenSecondsLeftText()
{
    return QStringLiteral("เหลือ 10 วินาที");
}

QString bothNews(const QString& first, const QString& second)
{
    return first + QStringLiteral(". ") + second;
}
