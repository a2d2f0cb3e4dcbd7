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
//   the rename that leaves the lock's handles on the old file (POSIX semantics, Windows 10 on
//   NTFS) comes first, then the plain one.
// - Where that fails (Windows and Wine refuse to replace a file that the lock holds open, and so
//   does FAT; a sticky folder refuses to replace another player's file; a folder may take no new
//   file at all), the file is rewritten in place behind a journal kept in the file itself, past
//   the old bytes: the old and the new bytes, synced, before the new bytes go over the old ones;
//   cutting the file to length then ends the journal with the rewrite. safeRead() reads a file
//   whose rewrite was cut off as the new bytes, and one whose journal was cut off as the old.
//   This needs no file beside it, only room for the journal on the disk.
// - Where the disk has no room for the journal, the file is rewritten in place alone, with one
//   write and then a cut, the best that is left: a rewrite cut off midway leaves the new bytes'
//   start before the old bytes' rest.
// A copy of the game from before the journal reads a file cut off mid-save as no whole table.
SafeSaved safeSave(const std::filesystem::path& path, std::string_view bytes);

// The bytes of the file at `path`, at most `limit` of them, as the last save left them (see
// safeSave): nothing when there is no file that can be read.
std::optional<std::string> safeRead(const std::filesystem::path& path, std::size_t limit);

// The new file a save makes beside the file, for a while before its rename.
std::filesystem::path safeSaveNewFile(const std::filesystem::path& path);

// For tests of saves cut off on the way. Every byte a save writes, and every step it takes
// beyond writing (a sync, a rename, a cut, a removal), spends one of `killAfter`; the process
// ends at once, as if killed, when none is left (-1: never). `refuseReplace` makes every
// replace by rename fail, as Windows refuses it; `noNewFile` makes every new file beside it fail.
// `onStep`, when set, hears how much has been spent before each step that writes no bytes.
struct SafeSaveFaults {
    long long killAfter = -1;
    bool refuseReplace = false;
    bool noNewFile = false;
    void (*onStep)(long long spent) = nullptr;
};
void setSafeSaveFaults(const SafeSaveFaults& faults);
