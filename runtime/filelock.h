// A lock on a file that several copies of the game share, taken on the file itself.
#pragma once

#include <chrono>
#include <filesystem>

// An advisory lock on the whole of one regular file: flock() on Unix, a byte-range lock
// (LockFileEx) on Windows. It needs no file of its own beside the locked one, so it works in a
// directory that takes no new file, and the system drops it when the process that holds it ends,
// however it ends: it never goes stale. It keeps out other holders of this lock only, not plain
// reads and writes, so the locked file is read and written through any handle as before.
class FileLock {
public:
    enum class Mode { Shared, Exclusive };
    enum class Result {
        Locked,      // held until unlock() or the end of this object
        Unsupported, // the file system keeps no locks (ENOLCK, EOPNOTSUPP, EINVAL and the like)
        TimedOut,    // another holder kept it for the whole wait
        NoFile,      // no regular file by that name that could be opened, nor one made
    };

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Locks the file the path names, waiting at most `wait` for other holders, on the calling
    // thread: nothing of the call (no thread, no handle) is left once it returns. A holder that
    // kept the file through a whole wait of this process is not waited for again: later calls
    // only try, until the lock has once been got. When the file has been replaced under its name
    // meanwhile (a new file renamed over it), locks the one the name leads to now. With
    // `create`, a missing file is made, empty; made() tells.
    Result lock(const std::filesystem::path& path, Mode mode, std::chrono::milliseconds wait,
                bool create = false);
    void unlock();

    bool locked() const;
    // Whether lock() made the file it holds.
    bool made() const { return made_; }

private:
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
    bool made_ = false;
};
