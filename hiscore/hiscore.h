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

// Fills the table from "HISCORE.TXT" in the current directory and sets the label texts, after any
// save of another copy that is under way (waiting half a second at most, and not at all for a
// copy that has kept the table locked through such a wait, until it lets go). A missing
// or unreadable file, a record cut in the middle or an eleventh record ends the load: the whole
// records read so far stay in the table, the other entries are empty and the labels stay empty.
void LoadHiScore();
// How a save ended. Converts to true when the table was written.
struct HiScoreSaved {
    bool written = false;
    // When not written: the file holds what it held before the save, byte for byte (read back to
    // be sure). False only when an in-place rewrite failed and the old bytes could not be put back.
    bool oldTableWhole = true;
    explicit operator bool() const { return written; }
};
// Writes the ten entries to "HISCORE.TXT" so that a save cut off at any moment leaves the old
// table or the new one, whole (safeSave): replaced by a new file where the folder allows it,
// otherwise rewritten in place behind a journal, or, where the folder takes no new file at all
// but the table is a writable file, rewritten in place alone.
HiScoreSaved SaveHiScore();

// Whether a win in this game time enters the table: it must be strictly less, as text, than
// entry 9's Time (so an empty tenth time never lets a win in), and fit "MM:SS".
bool hiScoreEnters(const QString& gameTime);

// How a winning time's entry ended.
enum class HiScoreEntered {
    Saved,          // the time is in the table and in the file
    NoLongerEnters, // the table as the file holds it now has ten times as fast: nothing stored
    NotSaved,       // the file could not be written, or another copy kept it locked; it is as it was
    MaybeDamaged,   // the file could not be written, nor put back as it was
};
// Enters a win into the table as the file holds it at this moment (another copy of the game may
// have saved since this one loaded it): with the file itself locked against the other copies,
// reads it again, checks that `time` still beats the tenth, puts the entry in the tenth's place,
// sorts and saves. Where the file is not a whole table of ten records (gone, cut, too long), the
// table in memory takes its place, as it was last loaded. Afterwards the table in memory is the
// one entered into. Where the file system keeps no locks, it saves without one.
HiScoreEntered EnterHiScore(const QString& name, const QString& time);
// Sorts entries lo..hi by Time, ascending as text by character codes (not stable).
void SortHiScore(int lo, int hi);
// The partition step of the sort around entry lo's Time; p receives the pivot's final place.
void SplitHiScore(int lo, int& p, int hi);
// Exchanges Name and Time of entries a and b.
void SwapHiScore(int a, int b);
