// The rules of the game.
#include "rules/rules.h"

#include "runtime/format.h"

LineScore scoreLine(const GameState& s, int line)
{
    LineScore score;
    for (int p = 0; p < kCells; ++p)
        for (int i = 0; i < kCells; ++i)
            if (s.guess(line, i) == s.nSecret[p])
                ++score.common;
    for (int i = 0; i < kCells; ++i)
        if (s.guess(line, i) == s.nSecret[i])
            ++score.exact;
    return score;
}

bool GameState::inSlot(int piece) const
{
    for (int cell = 0; cell < kCells; ++cell)
        if (guess(nLine, cell) == piece)
            return false;
    return true;
}

namespace {

// The current line can change: a game runs, no ending is under way and no line waits.
bool boardOpen(const GameState& s, int line, int cell)
{
    return s.bPlaying && !s.ending && s.pendingLine == 0 && s.nLine == line && cell >= 0
        && cell < kCells;
}

} // namespace

bool GameState::mayPlace(int line, int cell, int piece) const
{
    return boardOpen(*this, line, cell) && guess(line, cell) == kEmpty && piece >= 0
        && piece < kPieces && inSlot(piece);
}

bool GameState::mayTakeBack(int line, int cell) const
{
    return boardOpen(*this, line, cell) && guess(line, cell) != kEmpty;
}

LineOutcome advanceLine(GameState& s, int line, const LineScore& score)
{
    s.scoredLines = line;
    if (line < kLines) {
        s.nLine = line + 1;
        if (s.nLineSecond < s.nLineLimit)
            s.nMaxLine = 8; // a line completed in time brings line 8 back
        s.nLineSecond = 0;
    }
    if (score.exact == kCells)
        return LineOutcome::Win;
    if (line == kLines)
        return LineOutcome::Lose;
    if (line == kLines - 1 && s.nMaxLine == kLines - 1)
        return LineOutcome::Lose; // line 8 is covered: line 7 was the last
    return LineOutcome::Continue;
}

bool tickClock(GameState& s)
{
    if (s.nSecond == 59) {
        s.nSecond = 0;
        ++s.nMinute;
    } else {
        ++s.nSecond;
    }
    if (s.nLineSecond < s.nLineLimit) {
        ++s.nLineSecond;
        if (s.nLine != kLines && s.nLineSecond == s.nLineLimit) {
            s.nMaxLine = kLines - 1;
            return true;
        }
    }
    return false;
}

QString MakeTimeText(int nMinute, int nSecond, int nLineSecond)
{
    return format00(nMinute) + QLatin1Char(':') + format00(nSecond) + QStringLiteral(" [00:")
        + format00(nLineSecond) + QLatin1Char(']');
}

void resetForNewGame(GameState& s, const std::array<int, kCells>& secret)
{
    s.nSecret = secret;
    for (auto& cell : s.nGuess)
        cell.fill(kEmpty);
    s.bPlaying = true;
    s.nMaxLine = 8;
    s.nLine = 1;
    s.nMinute = 0;
    s.nSecond = 0;
    s.nLineSecond = 0;
    s.nLineLimit = 45;
    s.scoredLines = 0;
    s.pendingLine = 0;
}
