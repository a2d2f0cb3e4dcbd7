// The table of the ten best times in memory: loading, saving and sorting it.
#include "hiscore/hiscore.h"

#include "hiscore/hiscore_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

std::array<HiScoreEntry, kHiScoreEntries> HiScore;

namespace {

// The file sits in the current directory, whatever that is when the game runs.
const QString kFileName = QStringLiteral("HISCORE.TXT");

HiScoreLabelTexts labelTexts;

} // namespace

const HiScoreLabelTexts& hiScoreLabelTexts()
{
    return labelTexts;
}

void LoadHiScore()
{
    HiScore = {};
    labelTexts = {};

    // Any error from here on ends the load with what has been read.
    QFile file(kFileName);
    // A named pipe or a device would hold up the start of the game; only a file is a table.
    if (!QFileInfo(kFileName).isFile() || !file.open(QIODevice::ReadOnly))
        return;
    // One byte past the limit tells a file that is too long from one that just fits.
    const QByteArray bytes = file.read(kHiScoreFileLimit + 1);
    if (file.error() != QFileDevice::NoError)
        return;
    file.close();

    HiScoreRead read = parseHiScore(bytes);
    HiScore = std::move(read.table);
    if (!read.complete)
        return;
    for (int j = 0; j < kHiScoreEntries; ++j) {
        labelTexts.Label3[j] = HiScore[j].Name;
        labelTexts.Label4[j] = HiScore[j].Time;
    }
}

namespace {

// A table the player may write in a directory that takes no new file from them (a table shared
// by several players, set up by an administrator; a file on a share): the new file of an atomic
// replace cannot be made there, but the table itself can be rewritten.
bool onlyWritableInPlace()
{
    const QFileInfo table(kFileName);
    if (!table.isFile() || !table.isWritable())
        return false;
    // The directory the table really lies in, past a link to it.
    return !QFileInfo(QFileInfo(table.canonicalFilePath()).absolutePath()).isWritable();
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
// read first; a write that fails puts them back, so a failed save leaves the old table.
bool writeInPlace(const QByteArray& bytes)
{
    QFile file(kFileName);
    // Opened for reading as well: opened for writing alone, the file would be emptied at once.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return false;
    const QByteArray old = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    // The new table over the old one, then cut to its length: at no moment is the file empty.
    if (file.seek(0) && file.write(bytes) == bytes.size() && file.resize(bytes.size())
        && syncToDisk(file)) {
        file.close();
        return file.error() == QFileDevice::NoError;
    }
    // The old bytes fit where they stood before, so putting them back needs no new space.
    file.unsetError();
    if (file.seek(0) && file.write(old) == old.size())
        file.resize(old.size());
    syncToDisk(file);
    return false;
}

} // namespace

bool SaveHiScore()
{
    const QByteArray bytes = serializeHiScore(HiScore);
    // The new table goes to a temporary file beside the old one and replaces it in one rename,
    // so a failed save leaves the old table whole.
    QSaveFile file(kFileName);
    if (!file.open(QIODevice::WriteOnly))
        return onlyWritableInPlace() && writeInPlace(bytes);
    // Qt 6.4's commit() loses an error of its final flush (a full disk) and renames a cut
    // file over the old one, so the flush is checked here first.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting(); // the temporary file goes with `file`
        return false;
    }
    return file.commit();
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
