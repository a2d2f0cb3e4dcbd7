// The table of the ten best times in memory: loading, saving and sorting it.
#include "hiscore/hiscore.h"

#include "hiscore/hiscore_file.h"
#include "runtime/filelock.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <chrono>
#include <filesystem>
#include <optional>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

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

// The file as it stands: nothing when there is no file to read or reading it fails.
std::optional<HiScoreRead> readTableFile()
{
    QFile file(kFileName);
    // A named pipe or a device would hold up the start of the game; only a file is a table.
    if (!QFileInfo(kFileName).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte past the limit tells a file that is too long from one that just fits.
    const QByteArray bytes = file.read(kHiScoreFileLimit + 1);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return parseHiScore(bytes);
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

namespace {

// The table is a file the player may write: the in-place rewrite can take the win.
bool writableTable()
{
    const QFileInfo table(kFileName);
    return table.isFile() && table.isWritable();
}

bool syncToDisk(QFile& file)
{
#ifdef Q_OS_UNIX
    // A share or a full disk may report a failed write only here.
    return ::fsync(file.handle()) == 0;
#else
    return file.flush();
#endif
}

// Rewrites the table in the same file, which keeps its owner, mode and links. The old bytes are
// read first; a write that fails puts them back, and reads them back to tell whether it could.
HiScoreSaved writeInPlace(const QByteArray& bytes)
{
    QFile file(kFileName);
    // Opened for reading as well: opened for writing alone, the file would be emptied at once.
    // Never created: in a sticky directory an open that may create a file is refused on a table
    // that belongs to another player (fs.protected_regular).
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return {};
    const QByteArray old = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {};
    // The new table over the old one, then cut to its length: at no moment is the file empty.
    if (file.seek(0) && file.write(bytes) == bytes.size() && file.resize(bytes.size())
        && syncToDisk(file)) {
        file.close();
        if (file.error() == QFileDevice::NoError)
            return {true, true};
    }
    // The old bytes fit where they stood before, so putting them back needs no new space; on a
    // copy-on-write disk that is full, or on a share, it may still fail.
    // Whether they are back is what the file reads, once synced, whatever the writes answered.
    file.unsetError();
    if (file.seek(0))
        file.write(old);
    file.resize(old.size());
    const bool synced = syncToDisk(file);
    file.unsetError();
    const bool back = synced && file.seek(0) && file.read(old.size() + 1) == old
        && file.error() == QFileDevice::NoError;
    return {false, back};
}

} // namespace

HiScoreSaved SaveHiScore()
{
    const QByteArray bytes = serializeHiScore(HiScore);
    // The new table goes to a temporary file beside the old one and replaces it in one rename,
    // so a failed save leaves the old table whole.
    {
        QSaveFile file(kFileName);
        if (file.open(QIODevice::WriteOnly)) {
            // Qt 6.4's commit() loses an error of its final flush (a full disk) and renames a
            // cut file over the old one, so the flush is checked here first.
            if (file.write(bytes) == bytes.size() && file.flush() && file.commit())
                return {true, true};
            // The temporary file goes with `file`; a rename that was refused (a sticky
            // directory, another player's table) has already taken it away.
            file.cancelWriting();
        }
    }
    // Where the directory takes no new file, or refuses to let it replace the table, the table
    // itself may still take the win.
    if (!writableTable())
        return {};
    return writeInPlace(bytes);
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
