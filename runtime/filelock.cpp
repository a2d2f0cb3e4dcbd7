// The shared file lock on the system's own calls: flock() on Unix, LockFileEx() on Windows.
#include "runtime/filelock.h"

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

enum class Opened { Yes, Again, No };
enum class Try { Got, Busy, Unsupported };

// Which file a handle is open on, the same for every handle and every name of it.
struct FileId {
    unsigned long long volume = 0;
    unsigned long long index = 0;
    bool operator==(const FileId&) const = default;
};

#ifdef _WIN32

using Handle = HANDLE;
const Handle kNoHandle = INVALID_HANDLE_VALUE;

// Windows range locks are mandatory: a locked byte cannot be read or written through any other
// handle. The byte locked lies far past the end of any table, where nothing is ever read or
// written, so the lock bars other holders of it and nothing else.
constexpr DWORD kLockedByteHigh = 0x40000000;

// Every sharing mode, so that the lock keeps nobody from reading, writing, or renaming a new
// table over this one.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

Opened openFile(const std::filesystem::path& path, bool create, Handle& out, bool& made)
{
    made = false;
    out = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED)
        out = CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE && create && GetLastError() == ERROR_FILE_NOT_FOUND) {
        out = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (out == INVALID_HANDLE_VALUE)
            return GetLastError() == ERROR_FILE_EXISTS ? Opened::Again : Opened::No;
        made = true;
    }
    if (out == INVALID_HANDLE_VALUE)
        return Opened::No;
    // A directory does not open without backup semantics; a device or a pipe is not a table.
    if (GetFileType(out) != FILE_TYPE_DISK) {
        CloseHandle(out);
        out = INVALID_HANDLE_VALUE;
        return Opened::No;
    }
    return Opened::Yes;
}

// Takes the lock at once, or with `wait` as soon as other holders let go.
Try lockFile(Handle h, FileLock::Mode mode, bool wait)
{
    OVERLAPPED where{};
    where.OffsetHigh = kLockedByteHigh;
    const DWORD flags = (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY)
        | (mode == FileLock::Mode::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (LockFileEx(h, flags, 0, 1, 0, &where))
        return Try::Got;
    const DWORD e = GetLastError();
    return e == ERROR_LOCK_VIOLATION || e == ERROR_IO_PENDING ? Try::Busy : Try::Unsupported;
}

bool fileId(Handle h, BY_HANDLE_FILE_INFORMATION& info)
{
    return GetFileInformationByHandle(h, &info) != 0;
}

FileId idOf(Handle h)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!fileId(h, info))
        return {};
    return {info.dwVolumeSerialNumber,
            (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

bool sameFile(Handle held, const std::filesystem::path& path)
{
    const Handle named = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (named == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION a{};
    BY_HANDLE_FILE_INFORMATION b{};
    const bool same = fileId(held, a) && fileId(named, b)
        && a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh
        && a.nFileIndexLow == b.nFileIndexLow;
    CloseHandle(named);
    return same;
}

void closeFile(Handle h)
{
    // Closing alone lets go of the lock only when the system gets round to it.
    OVERLAPPED where{};
    where.OffsetHigh = kLockedByteHigh;
    UnlockFileEx(h, 0, 1, 0, &where);
    CloseHandle(h);
}

#else

using Handle = int;
constexpr Handle kNoHandle = -1;

Opened openFile(const std::filesystem::path& path, bool create, Handle& out, bool& made)
{
    made = false;
    // Never blocks on a named pipe; a regular file does not heed the flag.
    constexpr int kFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    out = ::open(path.c_str(), O_RDWR | kFlags);
    // Open for reading alone where writing is refused: flock takes any kind of descriptor.
    if (out < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY))
        out = ::open(path.c_str(), O_RDONLY | kFlags);
    if (out < 0 && create && errno == ENOENT) {
        // Exclusive: never opens another player's file in a sticky directory by way of creating
        // it, which fs.protected_regular refuses.
        out = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | kFlags, 0666);
        if (out < 0) {
            if (errno != EEXIST)
                return Opened::No;
            // A link to nowhere "exists" for O_EXCL; anything else was made by someone else
            // just now, and is opened again.
            struct stat link {};
            return ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) ? Opened::No
                                                                              : Opened::Again;
        }
        made = true;
    }
    if (out < 0)
        return Opened::No;
    struct stat st {};
    if (::fstat(out, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(out);
        out = -1;
        return Opened::No;
    }
    return Opened::Yes;
}

// Takes the lock at once, or with `wait` as soon as other holders let go.
Try lockFile(Handle fd, FileLock::Mode mode, bool wait)
{
    const int op = (mode == FileLock::Mode::Exclusive ? LOCK_EX : LOCK_SH) | (wait ? 0 : LOCK_NB);
    for (;;) {
        if (::flock(fd, op) == 0)
            return Try::Got;
        if (errno == EINTR)
            continue;
        // ENOLCK, EOPNOTSUPP, EINVAL: a file system that keeps no locks.
        return errno == EWOULDBLOCK ? Try::Busy : Try::Unsupported;
    }
}

FileId idOf(Handle fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return {};
    return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}

bool sameFile(Handle held, const std::filesystem::path& path)
{
    struct stat a {};
    struct stat b {};
    return ::fstat(held, &a) == 0 && ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev
        && a.st_ino == b.st_ino;
}

void closeFile(Handle fd)
{
    ::close(fd);
}

#endif

// A short pause before the file is opened again.
constexpr milliseconds kPause{1};
// How often a wait tries the lock again. The system's waiting calls take no time limit, and a
// waiting thread could not be called back: a wait given up would leave it, and the handle it
// waits on, until the holder let go.
constexpr milliseconds kRetry{2};

// The files whose holder kept the lock through a whole wait of this process: a holder that
// outlasts a wait is stuck (stopped, or on a share that no longer answers), and is not waited for
// again, however often it is asked for, until the lock has been seen free.
std::mutex stuckGuard;
std::vector<FileId> stuckFiles;

bool isStuck(const FileId& id)
{
    const std::lock_guard<std::mutex> hold(stuckGuard);
    return std::find(stuckFiles.begin(), stuckFiles.end(), id) != stuckFiles.end();
}

void markStuck(const FileId& id, bool stuck)
{
    const std::lock_guard<std::mutex> hold(stuckGuard);
    const auto it = std::find(stuckFiles.begin(), stuckFiles.end(), id);
    if (stuck && it == stuckFiles.end())
        stuckFiles.push_back(id);
    else if (!stuck && it != stuckFiles.end())
        stuckFiles.erase(it);
}

// Tries the lock until it is got or `deadline` has passed, on this thread, every few
// milliseconds. (Wine does not end an overlapped wait for a lock, so a wait on Windows cannot be
// given a time limit any other way without a thread of its own.)
Try pollForLock(Handle h, FileLock::Mode mode, Clock::time_point deadline)
{
    for (;;) {
        const Try got = lockFile(h, mode, false);
        const Clock::time_point now = Clock::now();
        if (got != Try::Busy || now >= deadline)
            return got;
        std::this_thread::sleep_for(std::min<Clock::duration>(kRetry, deadline - now));
    }
}

#ifdef _WIN32

Try waitForLock(Handle h, FileLock::Mode mode, Clock::time_point deadline)
{
    return pollForLock(h, mode, deadline);
}

#else

// The signal that ends a wait at its time limit. Its handler does nothing: its coming alone ends
// the waiting call, with EINTR.
const int kWakeSignal = SIGRTMIN + 4;

void onWake(int) {}

// Whether the wake signal is ours to use: it is, unless the program has a use of its own for it.
bool wakeSignalReady()
{
    static const bool ready = [] {
        struct sigaction now {};
        if (sigaction(kWakeSignal, nullptr, &now) != 0 || now.sa_handler != SIG_DFL)
            return false;
        struct sigaction wake {};
        wake.sa_handler = onWake;
        sigemptyset(&wake.sa_mask);
        wake.sa_flags = 0; // no SA_RESTART: the wait must end
        return sigaction(kWakeSignal, &wake, nullptr) == 0;
    }();
    return ready;
}

// Waits in the system's own queue of waiters, which lets each in as soon as the one before lets
// go (a waiter that only polled could wait in vain behind copies that save one win after
// another), until `deadline`: a timer of this call sends this thread the wake signal then, and
// every few milliseconds after, in case one came just before the wait began. The timer goes with
// the call, and so does any wake signal it sent too late, so that none reaches the program.
Try waitForLock(Handle fd, FileLock::Mode mode, Clock::time_point deadline)
{
    if (!wakeSignalReady())
        return pollForLock(fd, mode, deadline);
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = kWakeSignal;
    event._sigev_un._tid = static_cast<pid_t>(::syscall(SYS_gettid));
    timer_t timer{};
    if (::timer_create(CLOCK_MONOTONIC, &event, &timer) != 0)
        return pollForLock(fd, mode, deadline);
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now());
    itimerspec when{};
    const long long ns = std::max<long long>(left.count(), 1);
    when.it_value.tv_sec = static_cast<time_t>(ns / 1000000000);
    when.it_value.tv_nsec = static_cast<long>(ns % 1000000000);
    when.it_interval.tv_nsec = 5 * 1000 * 1000;
    sigset_t wake;
    sigemptyset(&wake);
    sigaddset(&wake, kWakeSignal);
    sigset_t before;
    pthread_sigmask(SIG_UNBLOCK, &wake, &before);
    Try got = Try::Busy;
    if (::timer_settime(timer, 0, &when, nullptr) == 0) {
        const int op = mode == FileLock::Mode::Exclusive ? LOCK_EX : LOCK_SH;
        for (;;) {
            if (::flock(fd, op) == 0) {
                got = Try::Got;
                break;
            }
            if (errno != EINTR) {
                got = errno == EWOULDBLOCK ? Try::Busy : Try::Unsupported;
                break;
            }
            if (Clock::now() >= deadline)
                break;
        }
    } else {
        got = pollForLock(fd, mode, deadline);
    }
    ::timer_delete(timer);
    pthread_sigmask(SIG_BLOCK, &wake, nullptr);
    const timespec now{};
    while (::sigtimedwait(&wake, nullptr, &now) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return got;
}

#endif

} // namespace

FileLock::~FileLock()
{
    unlock();
}

bool FileLock::locked() const
{
#ifdef _WIN32
    return handle_ != nullptr;
#else
    return fd_ >= 0;
#endif
}

void FileLock::unlock()
{
    // Closing the only handle of this open file releases its lock.
#ifdef _WIN32
    if (handle_)
        closeFile(static_cast<Handle>(handle_));
    handle_ = nullptr;
#else
    if (fd_ >= 0)
        closeFile(fd_);
    fd_ = -1;
#endif
    made_ = false;
}

FileLock::Result FileLock::lock(const std::filesystem::path& path, Mode mode, milliseconds wait,
                                bool create)
{
    unlock();
    const Clock::time_point deadline = Clock::now() + wait;
    // Pauses before the file is opened again; false once the wait is over.
    auto waitMore = [&] {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kPause);
        return true;
    };
    for (;;) {
        Handle h = kNoHandle;
        bool made = false;
        const Opened opened = openFile(path, create, h, made);
        if (opened == Opened::No)
            return Result::NoFile;
        if (opened == Opened::Again) {
            if (!waitMore())
                return Result::TimedOut;
            continue;
        }
        const FileId id = idOf(h);
        // Once a holder has kept this file through a whole wait, later calls only try.
        const bool stuck = isStuck(id);
        Try got = lockFile(h, mode, false);
        if (got == Try::Busy && !stuck && Clock::now() < deadline) {
            got = waitForLock(h, mode, deadline);
            if (got == Try::Busy)
                markStuck(id, true);
        }
        if (got != Try::Got) {
            closeFile(h);
            // Nothing is left behind that was not there before.
            if (made) {
                std::error_code ignored;
                std::filesystem::remove(path, ignored);
            }
            return got == Try::Busy ? Result::TimedOut : Result::Unsupported;
        }
        markStuck(id, false);
        // Another holder may have renamed a new file over this one while this one waited: its
        // lock guards nothing then, and the file the name leads to now is locked instead.
        if (sameFile(h, path)) {
#ifdef _WIN32
            handle_ = h;
#else
            fd_ = h;
#endif
            made_ = made;
            return Result::Locked;
        }
        closeFile(h);
        if (!waitMore())
            return Result::TimedOut;
    }
}
