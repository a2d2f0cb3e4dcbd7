// The hall of fame: the ten best times with the players' names, kept in "HISCORE.TXT".
#pragma once

#include <QString>

#include <array>

struct HiScoreEntry {
    QString Name; // as the player typed it; may be empty
    QString Time; // "MM:SS", or empty for an entry that holds no time
};

inline constexpr int kHiScoreEntries = 10;

// The table, best time first after sorting.
extern std::array<HiScoreEntry, kHiScoreEntries> HiScore;

// Fills the table from "HISCORE.TXT" in the current directory and puts it into the labels of
// the hall-of-fame window.
void LoadHiScore();
