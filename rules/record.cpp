// The record's lines, written and read by hand (a record of a hundred thousand games reads in a
// few milliseconds), and the figures worked out from them.
#include "rules/record.h"

#include "rules/optimum.h"

#include <algorithm>
#include <cstring>

GameRecord recordOf(const GameState& state, bool won)
{
    GameRecord game;
    game.lines = state.scoredLines;
    game.seconds = std::min(state.nMinute * 60 + state.nSecond, kRecordSecondsMax);
    game.code = state.nSecret;
    if (won)
        game.ending = Ending::Won;
    else if (state.scoredLines == kLines)
        game.ending = Ending::LostByLines;
    // Line 7 scored with line 8 still covered ends the game at once: it was never given up.
    else if (state.scoredLines == kLines - 1 && state.nMaxLine < kLines)
        game.ending = Ending::LostCovered;
    else
        game.ending = Ending::GaveUp;
    return game;
}

QByteArray recordLine(const GameRecord& game)
{
    QByteArray line;
    line.reserve(kRecordLineMax);
    line += char(game.ending);
    line += ' ';
    line += QByteArray::number(game.lines);
    line += ' ';
    line += QByteArray::number(game.seconds);
    line += ' ';
    for (int piece : game.code)
        line += char('0' + piece);
    line += '\n';
    return line;
}

QByteArray freshRecordStart(const QByteArray& asideName)
{
    QByteArray bytes(kRecordHeader.data(), kRecordHeader.size());
    bytes += QByteArray(kAsideMark.data(), kAsideMark.size()) + asideName + '\n';
    return bytes;
}

namespace {

// "RECORD.TXT.bad-12", as the game names a record it keeps aside.
bool isAsideName(QByteArrayView name)
{
    constexpr QByteArrayView prefix = "RECORD.TXT.bad-";
    if (!name.startsWith(prefix) || name.size() == prefix.size() || name.size() > prefix.size() + 9)
        return false;
    for (char c : name.sliced(prefix.size()))
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The lines an ending may hold.
bool linesFit(Ending ending, int lines)
{
    switch (ending) {
    case Ending::Won:
        return lines >= 1 && lines <= kLines;
    case Ending::LostByLines:
        return lines == kLines;
    case Ending::LostCovered:
        return lines == kLines - 1;
    case Ending::GaveUp:
        return lines >= 0 && lines < kLines;
    }
    return false;
}

// One line without its line feed; false for anything this game does not write.
bool parseLine(const char* p, const char* end, GameRecord& game)
{
    // "E N S CCCC": the ending, the lines, the seconds (no leading zero), the code.
    if (end - p < 10 || end - p > kRecordLineMax - 1)
        return false;
    const char e = p[0];
    if (e != 'W' && e != 'L' && e != 'C' && e != 'G')
        return false;
    game.ending = Ending(e);
    if (p[1] != ' ' || p[2] < '0' || p[2] > '8' || p[3] != ' ')
        return false;
    game.lines = p[2] - '0';
    if (!linesFit(game.ending, game.lines))
        return false;
    p += 4;
    const char* digits = p;
    int seconds = 0;
    // One digit more than a clock may have tells a clock too long, and fits an int.
    while (p < end && *p >= '0' && *p <= '9' && p - digits < 8)
        seconds = seconds * 10 + (*p++ - '0');
    const qsizetype count = p - digits;
    if (count < 1 || count > 7 || (count > 1 && *digits == '0'))
        return false;
    game.seconds = seconds;
    if (end - p != 1 + kCells || *p != ' ')
        return false;
    ++p;
    for (int i = 0; i < kCells; ++i) {
        if (p[i] < '0' || p[i] > '7')
            return false;
        game.code[i] = p[i] - '0';
    }
    for (int i = 0; i < kCells; ++i)
        for (int j = i + 1; j < kCells; ++j)
            if (game.code[i] == game.code[j])
                return false;
    return true;
}

} // namespace

RecordRead parseRecord(QByteArrayView bytes)
{
    RecordRead read;
    if (bytes.isEmpty())
        return read;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    // A header cut off in the middle is a first save that was cut off.
    const qsizetype headerSize = kRecordHeader.size();
    if (bytes.size() < headerSize) {
        read.bad = !QByteArrayView(kRecordHeader).startsWith(bytes);
        return read;
    }
    if (!bytes.startsWith(kRecordHeader)) {
        read.bad = true;
        return read;
    }
    p += headerSize;
    if (QByteArrayView(p, end - p).startsWith(kAsideMark)) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const QByteArrayView name = lf ? QByteArrayView(p, lf - p).sliced(kAsideMark.size())
                                       : QByteArrayView();
        if (!lf || !isAsideName(name)) {
            // Written in one write with the header: only a cut-off start of a record is short.
            read.bad = lf != nullptr;
            return read;
        }
        read.keptAside = name.toByteArray();
        p = lf + 1;
    }
    read.games.reserve(static_cast<size_t>((end - p) / 13 + 1));
    while (p < end) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        if (!lf) {
            // The last line, cut off: it may be any prefix of a line, or nothing of one.
            if (end - p >= kRecordLineMax)
                read.bad = true;
            break;
        }
        GameRecord game;
        if (!parseLine(p, lf, game)) {
            read.bad = true;
            read.games.clear();
            return read;
        }
        read.games.push_back(game);
        p = lf + 1;
    }
    if (read.bad)
        read.games.clear();
    return read;
}

RecordFigures recordFigures(const std::vector<GameRecord>& games)
{
    RecordFigures f;
    f.played = static_cast<int>(games.size());
    std::vector<int> times;
    long long lines = 0;
    long long par = 0;
    int streak = 0;
    for (const GameRecord& g : games) {
        if (g.ending != Ending::Won) {
            streak = 0;
            continue;
        }
        ++f.won;
        f.bestStreak = std::max(f.bestStreak, ++streak);
        ++f.wonOnLine[g.lines - 1];
        lines += g.lines;
        par += optimumLines(g.code);
        times.push_back(g.seconds);
    }
    f.currentStreak = streak;
    if (f.won == 0)
        return f;
    f.averageLines = double(lines) / f.won;
    f.averagePar = double(par) / f.won;
    const size_t mid = times.size() / 2;
    std::nth_element(times.begin(), times.begin() + mid, times.end());
    const int upper = times[mid];
    if (times.size() % 2) {
        f.medianSeconds = upper;
    } else {
        const int lower = *std::max_element(times.begin(), times.begin() + mid);
        f.medianSeconds = (lower + upper) / 2;
    }
    f.bestSeconds = *std::min_element(times.begin(), times.end());
    return f;
}

int wonPercent(const RecordFigures& figures)
{
    if (figures.played == 0)
        return 0;
    return (figures.won * 200 + figures.played) / (figures.played * 2);
}
