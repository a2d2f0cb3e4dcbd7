// The record's file: appends under the file's own lock, as the hall of fame locks its table.
#include "hiscore/record_file.h"

#include "runtime/filelock.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

const QString kName = QString::fromLatin1(kRecordFileName);

std::filesystem::path recordPath()
{
    return std::filesystem::path(kName.toStdU16String());
}

// An append holds the lock for a write of one line; a copy that holds it longer is stuck.
constexpr std::chrono::milliseconds kSaveLockWait{2000};
// A read waits this long for a save in progress, then reads the file as it stands: a save is
// one write, and a line cut off reads as no game.
constexpr std::chrono::milliseconds kLoadLockWait{500};

bool syncToDisk(QFile& file)
{
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    return file.flush();
#endif
}

// Where the file ends in the middle of a line, the size it has up to the end of its last whole
// line, so that the next line starts on a line of its own; its size otherwise.
qint64 wholeLinesSize(QFile& file)
{
    const qint64 size = file.size();
    if (size == 0)
        return 0;
    // Enough for any line the game writes and the line feed before it: the longest is the aside
    // line of a new record ("aside RECORD.TXT.bad-123456789").
    constexpr qint64 kTail = 64;
    const qint64 tail = std::min<qint64>(size, kTail);
    if (!file.seek(size - tail))
        return size;
    const QByteArray bytes = file.read(tail);
    if (bytes.size() != tail || bytes.endsWith('\n'))
        return size;
    const qsizetype lf = bytes.lastIndexOf('\n');
    if (lf >= 0)
        return size - tail + lf + 1;
    // No line feed near the end: a first header cut off, or no record of ours, which the next
    // read keeps aside whole.
    return size <= kRecordHeader.size() ? 0 : size;
}

std::optional<QByteArray> readRecordFile()
{
    QFile file(kName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// The first free name of "RECORD.TXT.bad-1", "RECORD.TXT.bad-2"...
QString asideName()
{
    for (int n = 1;; ++n) {
        const QString name = kName + QStringLiteral(".bad-%1").arg(n);
        if (!QFileInfo::exists(name))
            return name;
    }
}

// Whether the file starts as a record of ours, or as the start of one cut off.
bool startsAsRecord(QFile& file)
{
    if (!file.seek(0))
        return false;
    const QByteArray start = file.read(kRecordHeader.size());
    return start.size() == kRecordHeader.size() ? start == kRecordHeader
                                                : kRecordHeader.startsWith(start);
}

// With the file locked by the caller: renames it to the first free "RECORD.TXT.bad-N" and
// starts a new record in its place, which `fresh` then holds locked and which says where the
// old one went. The name of the kept file; empty when it could not be renamed, and then it is
// left as it is.
QString keepAside(FileLock& fresh)
{
    const QString aside = asideName();
    if (!QFile::rename(kName, aside))
        return {};
    // A copy that came in meanwhile may have made the new record first: it is ours all the same.
    if (fresh.lock(recordPath(), FileLock::Mode::Exclusive, kSaveLockWait, /*create=*/true)
        == FileLock::Result::TimedOut)
        return aside;
    QFile file(kName);
    if (file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered)
        && file.size() == 0) {
        const QByteArray start = freshRecordStart(aside.toLatin1());
        if (file.write(start) == start.size())
            syncToDisk(file);
    }
    return aside;
}

} // namespace

bool SaveGameRecord(const GameRecord& game)
{
    FileLock lock;
    const FileLock::Result locked =
        lock.lock(recordPath(), FileLock::Mode::Exclusive, kSaveLockWait, /*create=*/true);
    if (locked == FileLock::Result::TimedOut || locked == FileLock::Result::NoFile)
        return false;
    // Only a file is a record: a pipe or a device by that name is left alone.
    if (!QFileInfo(kName).isFile())
        return false;
    QFile file(kName);
    const auto open = [&file] {
        return file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered);
    };
    if (!open())
        return false;
    // A file of some other kind by this name is the player's own: it is kept, never added to.
    FileLock fresh;
    if (!startsAsRecord(file)) {
        file.close();
        if (keepAside(fresh).isEmpty() || !open())
            return false;
    }
    const qint64 whole = wholeLinesSize(file);
    // At the end, where the line goes: a file opened to append on Windows writes where it stands.
    if ((whole != file.size() && !file.resize(whole)) || !file.seek(whole))
        return false;
    QByteArray bytes = whole == 0 ? QByteArray(kRecordHeader.data(), kRecordHeader.size())
                                  : QByteArray();
    bytes += recordLine(game);
    // One write: another copy's line never lands inside this one.
    const bool written = file.write(bytes) == bytes.size() && syncToDisk(file);
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

namespace {

// The record the file holds, read and parsed; nothing when the file cannot be read at all.
std::optional<RecordRead> readParsedRecord()
{
    const std::optional<QByteArray> bytes = readRecordFile();
    if (!bytes)
        return std::nullopt;
    return parseRecord(*bytes);
}

// What the window shows of a record read whole.
RecordLoaded loadedFrom(RecordRead&& read)
{
    RecordLoaded loaded;
    loaded.games = std::move(read.games);
    loaded.keptAs = QString::fromLatin1(read.keptAside);
    loaded.unreadable = !loaded.keptAs.isEmpty();
    return loaded;
}

} // namespace

RecordLoaded LoadGameRecord()
{
    if (!QFileInfo(kName).isFile())
        return {};
    {
        FileLock lock;
        lock.lock(recordPath(), FileLock::Mode::Shared, kLoadLockWait);
        std::optional<RecordRead> read = readParsedRecord();
        if (!read)
            return {};
        if (!read->bad)
            return loadedFrom(std::move(*read));
    }
    // Kept aside with the file locked against every other copy: one that has just done the
    // same, or has added a game, is read again first.
    FileLock lock;
    if (lock.lock(recordPath(), FileLock::Mode::Exclusive, kSaveLockWait)
        == FileLock::Result::TimedOut)
        return {{}, true, {}};
    std::optional<RecordRead> read = readParsedRecord();
    if (!read)
        return {};
    if (!read->bad)
        return loadedFrom(std::move(*read));
    RecordLoaded loaded;
    loaded.unreadable = true;
    FileLock fresh;
    loaded.keptAs = keepAside(fresh);
    return loaded;
}

bool ResetGameRecord()
{
    if (!QFileInfo(kName).isFile())
        return !QFileInfo::exists(kName);
    FileLock lock;
    if (lock.lock(recordPath(), FileLock::Mode::Exclusive, kSaveLockWait)
        == FileLock::Result::TimedOut)
        return false;
    QFile file(kName);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return false;
    const bool emptied = file.resize(0) && syncToDisk(file);
    file.close();
    return emptied;
}
