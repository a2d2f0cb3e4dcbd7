// Fuzzes the reader of "HISCORE.TXT": any bytes are read without fault, a table read from them is
// saved and read back unchanged, and the sort orders it without losing an entry.
#include "hiscore/hiscore.h"
#include "hiscore/hiscore_file.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

void fail(const char* why)
{
    std::fprintf(stderr, "fuzz_hiscore: %s\n", why);
    std::abort();
}

bool sameEntry(const HiScoreEntry& a, const HiScoreEntry& b)
{
    return a.Name == b.Name && a.Time == b.Time;
}

std::vector<std::pair<QString, QString>> entries(const HiScoreTable& t)
{
    std::vector<std::pair<QString, QString>> out;
    for (const HiScoreEntry& e : t)
        out.emplace_back(e.Time, e.Name);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const HiScoreRead read = parseHiScore(bytes);
    if (read.records < 0 || read.records > kHiScoreEntries)
        fail("record count out of range");
    for (int i = read.records; i < kHiScoreEntries; ++i) {
        if (!read.table[i].Name.isEmpty() || !read.table[i].Time.isEmpty())
            fail("an entry past the records read is not empty");
    }

    // Whatever the game read, it writes as ten whole records that read back as the same table
    // (cleaned as every save cleans it), and writing that again gives the same bytes.
    HiScoreTable cleaned = read.table;
    for (HiScoreEntry& e : cleaned) {
        e.Name = cleanHiScoreName(e.Name);
        e.Time = cleanHiScoreName(e.Time);
    }
    const QByteArray saved = serializeHiScore(read.table);
    const HiScoreRead back = parseHiScore(saved);
    if (!back.complete || back.records != kHiScoreEntries)
        fail("a saved table does not read back whole");
    for (int i = 0; i < kHiScoreEntries; ++i) {
        if (!sameEntry(back.table[i], cleaned[i]))
            fail("a saved entry reads back changed");
    }
    if (serializeHiScore(back.table) != saved)
        fail("saving a loaded table changes its bytes");

    // The sort puts the times in order and keeps every entry.
    HiScore = read.table;
    SortHiScore(0, kHiScoreEntries - 1);
    for (int i = 0; i + 1 < kHiScoreEntries; ++i) {
        if (HiScore[i].Time > HiScore[i + 1].Time)
            fail("the sorted table is out of order");
    }
    if (entries(HiScore) != entries(read.table))
        fail("the sort lost or duplicated an entry");
    return 0;
}
