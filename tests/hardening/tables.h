// Two full hall-of-fame tables that differ in every record, in length and in the file's code
// page, so that a file cut or mixed between them never passes for either.
#pragma once

#include "hiscore/hiscore.h"
#include "hiscore/hiscore_file.h"

#include <QString>

namespace hardening {

// Thai and ASCII names: written in code page 874.
inline HiScoreTable tableA()
{
    HiScoreTable t;
    for (int i = 0; i < kHiScoreEntries; ++i)
        t[i] = {QStringLiteral("นกน้อย %1, ผู้เล่นคนเก่ง").arg(i), QStringLiteral("0%1:1%1").arg(i)};
    return t;
}

// A name outside code page 874 makes the file UTF-8 behind a byte-order mark.
inline HiScoreTable tableB()
{
    HiScoreTable t;
    for (int i = 0; i < kHiScoreEntries; ++i)
        t[i] = {QStringLiteral("Ünal %1 ★").arg(i), QStringLiteral("1%1:5%1").arg(i)};
    return t;
}

inline bool sameTable(const HiScoreTable& a, const HiScoreTable& b)
{
    for (int i = 0; i < kHiScoreEntries; ++i) {
        if (a[i].Name != b[i].Name || a[i].Time != b[i].Time)
            return false;
    }
    return true;
}

} // namespace hardening
