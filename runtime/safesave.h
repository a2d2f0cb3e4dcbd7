// Replacing the bytes of a file that copies of the game share, so that a save cut off at any
// moment leaves the file whole: all of its old bytes, or all of the new.
#pragma once

// Standard C++ and the system's own calls only: tests cross-build it with mingw-w64 without Qt.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// How a save ended.
enum class SafeSaved {
    Saved,   // the file holds the new bytes
    Unsaved, // the file holds its old bytes, read back to be sure
    Damaged, // an in-place rewrite failed, and the old bytes could not be put back
};

// Writes `bytes` as the file at `path` (a link leads to the file it names). The caller holds the
// file's exclusive FileLock, or the file system keeps no locks; the lock need not be let go.
//
// In the order tried:
// - A new file beside it, written, synced and renamed over the old one in one step. On Windows
//   the rename that keeps a locked file's holders out of the way (POSIX semantics, Windows 10
//   and NTFS) comes first, then the plain one.
// - Where the folder takes a new file but refuses to replace this one with it (Windows and Wine
//   while the lock's own handle is open, FAT, a sticky folder and another player's file): a
//   journal beside the file holds the old and the new bytes, synced, before the file is
//   rewritten in place; safeRead() reads a rewrite cut off midway as the new bytes. The journal
//   goes once the rewrite is synced.
// - Where the folder takes no new file at all (only the file itself is writable): the file is
//   rewritten in place with one write and then cut to length, the best that can be done; a
//   rewrite cut off in the middle leaves the new bytes' start before the old bytes' rest, which
//   the game's loader reads as no whole table.
SafeSaved safeSave(const std::filesystem::path& path, std::string_view bytes);

// The bytes of the file at `path`, at most `limit` of them; nothing when there is no file that
// can be read. When a journaled rewrite of it was cut off (the process died), the bytes that
// rewrite was writing, provided the file still holds what it left; a file written since by other
// means is read as it stands.
std::optional<std::string> safeRead(const std::filesystem::path& path, std::size_t limit);

// The names of the files a save makes beside the file, for a while: the new file before its
// rename, and the journal.
std::filesystem::path safeSaveNewFile(const std::filesystem::path& path);
std::filesystem::path safeSaveJournal(const std::filesystem::path& path);

// For tests of saves cut off on the way. Every byte a save writes, and every step it takes
// beyond writing (a sync, a rename, a cut, a removal), spends one of `killAfter`; the process
// ends at once, as if killed, when none is left (-1: never). `refuseReplace` makes every
// replace by rename fail, as Windows refuses it; `noNewFile` makes every new file beside it fail.
struct SafeSaveFaults {
    long long killAfter = -1;
    bool refuseReplace = false;
    bool noNewFile = false;
};
void setSafeSaveFaults(const SafeSaveFaults& faults);
