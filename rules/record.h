// The player's record of finished games: one game a line of a plain text file, how an ending
// becomes a line, how the file reads, and the figures the record window shows.
#pragma once

#include "rules/analysis.h"
#include "rules/gamestate.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <vector>


// One finished game as the file keeps it.
struct GameRecord {
    Ending ending = Ending::GaveUp;
    // The lines scored: 1..8 for a win, 8 for LostByLines, 7 for LostCovered, 0..7 for GaveUp.
    int lines = 0;
    // The game clock when the game ended, in seconds.
    int seconds = 0;
    Code code{};
    bool operator==(const GameRecord&) const = default;
};

// The first line of every record file, which tells it from any other file.
inline constexpr QByteArrayView kRecordHeader = "TOVRASK RECORD 1\n";
// The line after the header of a record that took the place of one that could not be read:
// "aside RECORD.TXT.bad-2\n", where the old one was kept.
inline constexpr QByteArrayView kAsideMark = "aside ";
// The longest game line, its line feed included: "W 8 9999999 0123\n".
inline constexpr int kRecordLineMax = 17;
// The game clock a line holds at most; a longer game is kept as this long.
inline constexpr int kRecordSecondsMax = 9'999'999;

// The game on the board as it has just ended: won or not; a loss tells by its lines and
// line 8 whether it ran out of lines or was given up.
GameRecord recordOf(const GameState& state, bool won);
// The game as one line of the file, its line feed included: "W 5 113 6701\n".
QByteArray recordLine(const GameRecord& game);
// The first lines of a record that starts afresh where `asideName` could not be read.
QByteArray freshRecordStart(const QByteArray& asideName);

// The file as read: every game in the order played, or, when the file is not a record as this
// game writes it, `bad`. A last line without its line feed is a save that was cut off: it is left
// out, and the file still reads.
struct RecordRead {
    std::vector<GameRecord> games;
    bool bad = false;
    // Where the record before this one was kept, from its aside line; empty if it has none.
    QByteArray keptAside;
};
// An empty file reads as a record with no game.
RecordRead parseRecord(QByteArrayView bytes);

// What the record window shows.
struct RecordFigures {
    int played = 0;
    int won = 0;
    int currentStreak = 0; // wins since the last game that was not one
    int bestStreak = 0;
    // wonOnLine[N - 1]: the games won on line N.
    std::array<int, kLines> wonOnLine{};
    // Over the won games, 0 when there is none: the lines used, and the lines the saved optimal
    // strategy takes for the same codes.
    double averageLines = 0;
    double averagePar = 0;
    // Over the won games, -1 when there is none: the fastest time, and the median (with an even
    // count, the mean of the two middle times, rounded down to the second).
    int bestSeconds = -1;
    int medianSeconds = -1;
};
RecordFigures recordFigures(const std::vector<GameRecord>& games);
// The share won, in whole percent rounded to the nearest; 0 with no game played.
int wonPercent(const RecordFigures& figures);
