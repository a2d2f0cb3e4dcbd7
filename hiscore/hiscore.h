// The hall of fame: the ten best times with the players' names, kept in "HISCORE.TXT".
#pragma once

#include <QString>

#include <array>

struct HiScoreEntry {
    QString Name; // as the player typed it, cleaned for the file (see cleanHiScoreName); may be empty
    QString Time; // "MM:SS", or empty for an entry that holds no time
};

inline constexpr int kHiScoreEntries = 10;

// The table, best time first after sorting.
extern std::array<HiScoreEntry, kHiScoreEntries> HiScore;

// What the labels Label3(0..9) (names) and Label4(0..9) (times) of the hall-of-fame window show:
// the table of the last load that read the file to its end, or empty texts when the last load
// gave up. The window copies them when it is created, which is also when it loads the table.
struct HiScoreLabelTexts {
    std::array<QString, kHiScoreEntries> Label3;
    std::array<QString, kHiScoreEntries> Label4;
};
const HiScoreLabelTexts& hiScoreLabelTexts();

// Fills the table from "HISCORE.TXT" in the current directory and sets the label texts. A missing
// or unreadable file, a record cut in the middle or an eleventh record ends the load: the whole
// records read so far stay in the table, the other entries are empty and the labels stay empty.
void LoadHiScore();
// Writes the ten entries to "HISCORE.TXT", replacing it atomically; where the directory takes no
// new file but the file may be written, rewrites the file in place. False when it could not be
// written, and then the old file is as it was.
bool SaveHiScore();
// Sorts entries lo..hi by Time, ascending as text by character codes (not stable).
void SortHiScore(int lo, int hi);
// The partition step of the sort around entry lo's Time; p receives the pivot's final place.
void SplitHiScore(int lo, int& p, int hi);
// Exchanges Name and Time of entries a and b.
void SwapHiScore(int a, int b);
