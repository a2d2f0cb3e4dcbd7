// The rules of the game.
#include "rules/rules.h"

#include "runtime/format.h"

// The guess is gathered cell by cell because nGuess is indexed by cell first, so a line is not
// contiguous there.
LineScore scoreLine(const GameState& s, int line)
{
    Code guess{};
    for (int cell = 0; cell < kCells; ++cell)
        guess[cell] = s.guess(line, cell);
    return scoreGuess(guess, s.nSecret);
}

std::array<Peg, kCells> pegsOf(const LineScore& score)
{
    std::array<Peg, kCells> pegs{};
    // `common` includes the exact matches: exact 1 and common 3 give Red, Yellow, Yellow, None. A
    // peg's position therefore says nothing about which cell matched.
    for (int u = 0; u < kCells; ++u)
        pegs[u] = u < score.exact ? Peg::Red : u < score.common ? Peg::Yellow : Peg::None;
    return pegs;
}

// Only line nLine is searched, so moving nLine on puts the finished line's pieces back in their
// slots.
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
    // boardOpen must come first: it rejects a bad cell before guess() indexes with it. inSlot
    // keeps a piece from standing twice in a line.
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
    // A win is tested first, so finding the code on the last line does not count as a loss.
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
    // The fixed "00:" holds while nLineLimit is below 60.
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

bool tenSecondsLeft(const GameState& state)
{
    // Equality makes this true at one count only, 35 of 45.
    return state.nLine != kLines && state.nLineSecond == state.nLineLimit - 10;
}

