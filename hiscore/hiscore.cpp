// The table of the ten best times in memory: loading, saving and sorting it.
#include "hiscore/hiscore.h"

#include "hiscore/hiscore_file.h"
#include "runtime/filelock.h"
#include "runtime/safesave.h"

#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <filesystem>
#include <optional>

std::array<HiScoreEntry, kHiScoreEntries> HiScore;

namespace {

// The file sits in the current directory, whatever that is when the game runs.
const QString kFileName = QStringLiteral("HISCORE.TXT");

HiScoreLabelTexts labelTexts;

// Copies of the game that share the table lock the file itself while they read and write it.
std::filesystem::path tablePath()
{
    return std::filesystem::path(kFileName.toStdU16String());
}

// A save holds the lock for a few milliseconds. A copy that holds it longer is stuck (stopped, or
// on a share that no longer answers): a win does not wait for it any longer than this, nor save
// over it.
constexpr std::chrono::milliseconds kSaveLockWait{2000};
// A load waits this long for a save in progress, then reads the file as it stands.
constexpr std::chrono::milliseconds kLoadLockWait{500};

} // namespace

const HiScoreLabelTexts& hiScoreLabelTexts()
{
    return labelTexts;
}

namespace {

// The file as it stands, or as a save cut off in the middle was writing it: nothing when there
// is no file to read or reading it fails.
std::optional<HiScoreRead> readTableFile()
{
    // A named pipe or a device would hold up the start of the game; only a file is a table.
    if (!QFileInfo(kFileName).isFile())
        return std::nullopt;
    // One byte past the limit tells a file that is too long from one that just fits.
    const std::optional<std::string> bytes =
        safeRead(tablePath(), std::size_t(kHiScoreFileLimit) + 1);
    if (!bytes)
        return std::nullopt;
    return parseHiScore(QByteArray(bytes->data(), qsizetype(bytes->size())));
}

} // namespace

void LoadHiScore()
{
    HiScore = {};
    labelTexts = {};

    // A save that rewrites the table in place is read when it is done, never half-way.
    FileLock lock;
    lock.lock(tablePath(), FileLock::Mode::Shared, kLoadLockWait);

    // Any error from here on ends the load with what has been read.
    std::optional<HiScoreRead> read = readTableFile();
    if (!read)
        return;
    HiScore = std::move(read->table);
    if (!read->complete)
        return;
    for (int j = 0; j < kHiScoreEntries; ++j) {
        labelTexts.Label3[j] = HiScore[j].Name;
        labelTexts.Label4[j] = HiScore[j].Time;
    }
}

bool hiScoreEnters(const QString& gameTime)
{
    // From 100 minutes on the five characters hold three minute digits ("100:0"): such a time
    // is slower than any time of the table, though as text it would sort among them.
    if (gameTime.size() < 3 || gameTime[2] != u':')
        return false;
    return gameTime < HiScore[kHiScoreEntries - 1].Time;
}

HiScoreSaved SaveHiScore()
{
    const QByteArray bytes = serializeHiScore(HiScore);
    // However the game ends during the save, the file holds the old table or the new one, whole
    // (runtime/safesave.h says how, in each kind of folder).
    switch (safeSave(tablePath(), std::string_view(bytes.constData(), std::size_t(bytes.size())))) {
    case SafeSaved::Saved: return {true, true};
    case SafeSaved::Unsaved: return {false, true};
    case SafeSaved::Damaged: break;
    }
    return {false, false};
}

HiScoreEntered EnterHiScore(const QString& name, const QString& time)
{
    // Held from the read of the table to the end of its write, so that two copies of the game
    // never save at once. It needs no file beside the table and dies with the copy that holds
    // it. Where the file system keeps no locks, or there is no table that another copy could be
    // writing, the win is saved as it always was.
    FileLock lock;
    const FileLock::Result locked =
        lock.lock(tablePath(), FileLock::Mode::Exclusive, kSaveLockWait, /*create=*/true);
    if (locked == FileLock::Result::TimedOut)
        return HiScoreEntered::NotSaved;

    // The table as the file holds it now. A file that is not a whole table of ten gives way to
    // the table in memory, as last loaded: the win is kept, and the file is written whole again.
    // An empty file made for the lock holds no table.
    if (std::optional<HiScoreRead> read = lock.made() ? std::nullopt : readTableFile();
        read && read->complete && read->records == kHiScoreEntries)
        HiScore = std::move(read->table);
    HiScoreEntered entered = HiScoreEntered::NoLongerEnters;
    if (hiScoreEnters(time)) {
        // The new time always takes the place of the tenth.
        HiScoreEntry& tenth = HiScore[kHiScoreEntries - 1];
        tenth.Name = cleanHiScoreName(name);
        tenth.Time = time;
        SortHiScore(0, kHiScoreEntries - 1);
        const HiScoreSaved saved = SaveHiScore();
        entered = saved ? HiScoreEntered::Saved
            : saved.oldTableWhole ? HiScoreEntered::NotSaved
                                  : HiScoreEntered::MaybeDamaged;
    }
    // Where there was no table, a save that failed leaves none, as before.
    if (lock.made() && entered != HiScoreEntered::Saved)
        QFile::remove(kFileName);
    return entered;
}

void SwapHiScore(int a, int b)
{
    std::swap(HiScore[a].Name, HiScore[b].Name);
    std::swap(HiScore[a].Time, HiScore[b].Time);
}

void SplitHiScore(int lo, int& p, int hi)
{
    // Entry lo stays where it is until the last swap, so the pivot text stays the same.
    const QString pivot = HiScore[lo].Time;
    int i = lo;
    int j = hi;
    while (i < j) {
        while (HiScore[j].Time > pivot)
            --j;
        while (i < j && !(HiScore[i].Time > pivot))
            ++i;
        if (i < j)
            SwapHiScore(i, j);
    }
    p = j;
    SwapHiScore(p, lo);
}

void SortHiScore(int lo, int hi)
{
    if (lo >= hi)
        return;
    int p = lo;
    SplitHiScore(lo, p, hi);
    SortHiScore(lo, p - 1);
    SortHiScore(p + 1, hi);
}
