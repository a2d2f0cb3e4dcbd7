// The player's record "RECORD.TXT" in the play folder, beside the hall of fame: a game added at
// its end as it finishes, the whole record read when its window opens, and its reset.
#pragma once

#include "rules/record.h"

#include <QString>

#include <vector>

// The file's name in the play folder (the current directory).
inline constexpr const char* kRecordFileName = "RECORD.TXT";

// Adds the game as one line at the end of the file, made if need be, with the file itself locked
// against other copies of the game for the one write. A save cut off before (the game killed, the
// power gone) left part of a line at the end: it goes first, so the new line starts on a line of
// its own. False when the game could not be kept (no file can be written there, or another copy
// held the file for two seconds).
bool SaveGameRecord(const GameRecord& game);

// The record as the file holds it now. A file that is not a record of this game's (read here, or
// found by a save) is never written to again: it is renamed "RECORD.TXT.bad-1" (or -2, -3...,
// whichever is free), and a new record starts in its place that says so until it is reset.
struct RecordLoaded {
    std::vector<GameRecord> games;
    // The figures start afresh after a record that could not be read...
    bool unreadable = false;
    // ...which was kept under this name; empty when it could not be renamed.
    QString keptAs;
};
RecordLoaded LoadGameRecord();

// Empties the record. False when the file could not be emptied.
bool ResetGameRecord();
