// The format of "HISCORE.TXT" on bytes: reading and writing the ten records without touching files.
#pragma once

#include "hiscore/hiscore.h"

#include <QByteArray>
#include <QString>

#include <array>

using HiScoreTable = std::array<HiScoreEntry, kHiScoreEntries>;

// The most of a file the game reads. Far above anything the game writes (ten names at most
// kHiScoreNameLimit characters, at most three bytes each); a longer file is not a table.
inline constexpr qsizetype kHiScoreFileLimit = 4 * 1024 * 1024;
// The longest name the game keeps: the input box's own limit on one line of text.
inline constexpr qsizetype kHiScoreNameLimit = 32767;

struct HiScoreRead {
    HiScoreTable table; // the whole records read, from entry 0 on; the other entries empty
    int records = 0;    // how many whole records were read
    bool complete = false; // read to the end without error: the labels may show the table
};

// Reads a file's bytes: UTF-8 when they start with a byte-order mark, code page 874 otherwise.
// Fields are quoted (to the next double quote) or bare (to the next comma or line end, trailing
// blanks dropped); blanks before a field are skipped. More than ten records, a record cut in the
// middle, or more than kHiScoreFileLimit bytes end the read incomplete.
HiScoreRead parseHiScore(const QByteArray& bytes);

// The file's bytes for a table: one record a line, `"Name","Time"` and CR LF, in code page 874, or
// in UTF-8 behind a byte-order mark when a text does not survive code page 874 unchanged.
QByteArray serializeHiScore(const HiScoreTable& table);

// A typed name made safe for the file: a double quote becomes U+201D (which code page 874
// holds), control characters are dropped, and it is cut to kHiScoreNameLimit characters.
// Without this one quote in a name would shift every later record.
QString cleanHiScoreName(const QString& typed);
