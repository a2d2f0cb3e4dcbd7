// starter_hiscore: writes the first hall of fame, ten times a first-time player can beat, with the
// game's own writer into "HISCORE.TXT" of the directory given.
#include "hiscore/hiscore.h"

#include <QDir>
#include <QString>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: starter_hiscore DIRECTORY\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(dir) || !QDir::setCurrent(dir)) {
        std::fprintf(stderr, "starter_hiscore: cannot enter %s\n", argv[1]);
        return 1;
    }
    // The game only ever replaces the tenth entry of a full table, so a table must start full.
    const char* const names[kHiScoreEntries] = {"มานี", "มานะ", "ปิติ", "ชูใจ", "วีระ",
                                                "สมชาย", "สมหญิง", "ดวงใจ", "กล้า", "น้ำฝน"};
    for (int i = 0; i < kHiScoreEntries; ++i)
        HiScore[i] = {QString::fromUtf8(names[i]), QStringLiteral("%1:00").arg(10 + i)};
    SortHiScore(0, kHiScoreEntries - 1);
    if (!SaveHiScore()) {
        std::fprintf(stderr, "starter_hiscore: cannot write %s/HISCORE.TXT\n", argv[1]);
        return 1;
    }
    return 0;
}
