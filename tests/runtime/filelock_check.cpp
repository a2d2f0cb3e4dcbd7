// The shared file lock on the system's own calls, checked without Qt, so that the same program
// runs on Linux and, cross-built, on Windows (under Wine): who waits for whom, a table renamed
// over a locked one, a holder killed, a holder that does not let go, and reads and writes of a
// locked file.
// Usage: filelock_check DIR            runs every check in DIR, prints each failure, exits 1 on any
//        filelock_check --hold FILE    locks FILE, prints "held" and waits to be killed
#include "runtime/filelock.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#include <tlhelp32.h>
#else
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using Mode = FileLock::Mode;
using Result = FileLock::Result;

namespace {

int failures = 0;
// Time enough for a lock that nobody keeps.
constexpr milliseconds kMoment{2000};

void check(bool ok, const char* what)
{
    if (!ok) {
        std::printf("FAIL: %s\n", what);
        ++failures;
    }
}

void writeText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void whoWaitsForWhom(const fs::path& table)
{
    FileLock a;
    FileLock b;
    check(a.lock(table, Mode::Exclusive, milliseconds(0)) == Result::Locked, "an exclusive lock on a free file");
    check(a.locked(), "locked() after lock()");
    check(b.lock(table, Mode::Exclusive, milliseconds(50)) == Result::TimedOut, "a second exclusive lock waits in vain");
    check(b.lock(table, Mode::Shared, milliseconds(50)) == Result::TimedOut, "a shared lock waits for an exclusive one");
    check(!b.locked(), "no lock held after a wait in vain");

    // A plain read and write of the locked file go on: the lock bars holders of it only.
    writeText(table, "table");
    check(readText(table) == "table", "a locked file is read and written through another handle");

    // The waits given up above end as soon as they get the lock: a lock taken now may have to
    // wait for them for a moment.
    a.unlock();
    check(b.lock(table, Mode::Exclusive, kMoment) == Result::Locked, "the lock is free once let go");
    b.unlock();

    check(a.lock(table, Mode::Shared, kMoment) == Result::Locked, "a shared lock");
    check(b.lock(table, Mode::Shared, kMoment) == Result::Locked, "two shared locks at once");
    FileLock c;
    check(c.lock(table, Mode::Exclusive, milliseconds(50)) == Result::TimedOut, "an exclusive lock waits for shared ones");
    a.unlock();
    b.unlock();

    // A holder that lets go during the wait lets the waiter in.
    check(a.lock(table, Mode::Exclusive, kMoment) == Result::Locked, "locked again");
    std::thread letGo([&] {
        std::this_thread::sleep_for(milliseconds(100));
        a.unlock();
    });
    check(c.lock(table, Mode::Exclusive, milliseconds(5000)) == Result::Locked, "a waiter gets the lock when it is let go");
    letGo.join();
}

void whatIsNoTable(const fs::path& dir)
{
    FileLock lock;
    const fs::path missing = dir / "missing.txt";
    check(lock.lock(missing, Mode::Exclusive, milliseconds(0)) == Result::NoFile, "no file, none made");
    check(!fs::exists(missing), "nothing made without create");
    check(lock.lock(missing, Mode::Exclusive, milliseconds(0), true) == Result::Locked, "a missing file made and locked");
    check(lock.made() && fs::exists(missing) && fs::file_size(missing) == 0, "the file made is empty and made() says so");
    lock.unlock();
    check(lock.lock(missing, Mode::Exclusive, milliseconds(0), true) == Result::Locked && !lock.made(),
          "an existing file is not made again");
    lock.unlock();
    fs::create_directory(dir / "folder");
    check(lock.lock(dir / "folder", Mode::Exclusive, milliseconds(0), true) == Result::NoFile, "a directory is no file to lock");
}

void renamedOver(const fs::path& dir)
{
    // A holder saves by renaming a new table over the locked one; a copy that waited meanwhile
    // ends up holding the new table, which a third one then waits for. Windows refuses to
    // replace a file that is open, as a locked one is: the table is then rewritten in place, as
    // the game does, and the waiter holds that.
    const fs::path table = dir / "renamed.txt";
    const fs::path next = dir / "renamed.new";
    writeText(table, "old");
    FileLock a;
    FileLock b;
    check(a.lock(table, Mode::Exclusive, milliseconds(0)) == Result::Locked, "the old table locked");
    std::thread save([&] {
        std::this_thread::sleep_for(milliseconds(100));
        writeText(next, "new");
        std::error_code e;
        fs::rename(next, table, e);
#ifdef _WIN32
        if (e) {
            fs::remove(next);
            writeText(table, "new");
        }
#else
        check(!e, "a new table renamed over a locked one");
#endif
        a.unlock();
    });
    check(b.lock(table, Mode::Exclusive, milliseconds(5000)) == Result::Locked, "the waiter gets a lock");
    save.join();
    check(readText(table) == "new", "the new table is in place");
    FileLock c;
    check(c.lock(table, Mode::Exclusive, milliseconds(50)) == Result::TimedOut, "the waiter holds the new table, not the old one");
    b.unlock();
    check(c.lock(table, Mode::Exclusive, kMoment) == Result::Locked, "the new table is free once let go");
}

// Another process of this program holding a lock on a table until it is killed.
#ifdef _WIN32
struct Holder {
    PROCESS_INFORMATION child{};
    bool started = false;
};

// Starts this program holding a lock on `table`; true once it holds it.
bool startHolder(const char* self, const fs::path& table, Holder& holder)
{
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return false;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA start{};
    start.cb = sizeof(start);
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = writeEnd;
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    (void)self; // argv[0] under Wine may not name the program as CreateProcess wants it
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    std::string command = std::string("\"") + program + "\" --hold \"" + table.string() + "\"";
    holder.started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                    nullptr, &start, &holder.child);
    CloseHandle(writeEnd);
    char said[8] = {};
    DWORD got = 0;
    const bool held = holder.started && ReadFile(readEnd, said, 4, &got, nullptr) && got == 4
        && std::memcmp(said, "held", 4) == 0;
    CloseHandle(readEnd);
    return held;
}

void killHolder(Holder& holder)
{
    if (!holder.started)
        return;
    TerminateProcess(holder.child.hProcess, 9);
    WaitForSingleObject(holder.child.hProcess, 10000);
    CloseHandle(holder.child.hThread);
    CloseHandle(holder.child.hProcess);
    holder.started = false;
}

// What the process holds open: its handles and its threads.
struct Held {
    unsigned long handles = 0;
    unsigned long threads = 0;
    bool operator==(const Held&) const = default;
};

Held heldNow()
{
    Held now;
    DWORD handles = 0;
    GetProcessHandleCount(GetCurrentProcess(), &handles);
    now.handles = handles;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 thread{};
    thread.dwSize = sizeof(thread);
    for (BOOL more = Thread32First(snapshot, &thread); more; more = Thread32Next(snapshot, &thread))
        now.threads += thread.th32OwnerProcessID == GetCurrentProcessId();
    CloseHandle(snapshot);
    return now;
}
#else
struct Holder {
    pid_t child = -1;
};

bool startHolder(const char* self, const fs::path& table, Holder& holder)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    holder.child = fork();
    if (holder.child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        execl(self, self, "--hold", table.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    char said[4] = {};
    const bool held = holder.child > 0 && read(pipeEnds[0], said, 4) == 4
        && std::memcmp(said, "held", 4) == 0;
    close(pipeEnds[0]);
    return held;
}

void killHolder(Holder& holder)
{
    if (holder.child <= 0)
        return;
    kill(holder.child, SIGKILL);
    waitpid(holder.child, nullptr, 0);
    holder.child = -1;
}

struct Held {
    long descriptors = 0;
    long threads = 0;
    bool operator==(const Held&) const = default;
};

long entriesOf(const char* dir)
{
    long n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir))
        ++n;
    return n;
}

Held heldNow()
{
    return {entriesOf("/proc/self/fd"), entriesOf("/proc/self/task")};
}
#endif

// Starts this program holding a lock on `table`, returns once it holds it, then kills it.
bool killHolder(const char* self, const fs::path& table)
{
    Holder holder;
    const bool held = startHolder(self, table, holder);
    killHolder(holder);
    return held;
}

void stuckHolder(const char* self, const fs::path& dir)
{
    // Another process holds the lock and does not let go: the first wait for it runs its time
    // out; later calls in this process only try, however long they would wait, and leave no
    // thread or handle behind. Once the lock has been got again, a wait waits again.
    const fs::path table = dir / "stuck.txt";
    writeText(table, "table");
    Holder holder;
    check(startHolder(self, table, holder), "another process holds the lock");
    const Held before = heldNow();
    using Clock = std::chrono::steady_clock;
    FileLock lock;
    Clock::time_point start = Clock::now();
    check(lock.lock(table, Mode::Shared, milliseconds(300)) == Result::TimedOut, "the first wait runs out");
    check(Clock::now() - start >= milliseconds(250), "the first call waits for the holder");
    check(heldNow() == before, "no thread or handle is left by a wait that ran out");
    start = Clock::now();
    check(lock.lock(table, Mode::Shared, milliseconds(30000)) == Result::TimedOut
              && lock.lock(table, Mode::Exclusive, milliseconds(30000)) == Result::TimedOut,
          "later calls find it locked still");
    check(Clock::now() - start < milliseconds(10000), "later calls do not wait for the same holder");
    check(heldNow() == before, "no thread or handle is left by the later calls");
    killHolder(holder);
    check(lock.lock(table, Mode::Exclusive, milliseconds(0)) == Result::Locked, "free once the holder is gone");
    lock.unlock();

    // A new holder that lets go during the wait: the wait is made again, and gets the lock.
    FileLock other;
    check(other.lock(table, Mode::Exclusive, milliseconds(0)) == Result::Locked, "held by another");
    std::thread letGo([&] {
        std::this_thread::sleep_for(milliseconds(200));
        other.unlock();
    });
    check(lock.lock(table, Mode::Exclusive, milliseconds(5000)) == Result::Locked,
          "a holder seen free is waited for again");
    letGo.join();
}

void killedHolder(const char* self, const fs::path& dir)
{
    // A copy killed while it held the lock leaves nothing that keeps the next one waiting.
    const fs::path table = dir / "killed.txt";
    writeText(table, "table");
    check(killHolder(self, table), "another process held the lock");
    FileLock lock;
    check(lock.lock(table, Mode::Exclusive, milliseconds(0)) == Result::Locked, "the lock of a killed holder is free at once");
    check(fs::directory_entry(dir / "killed.txt").exists() && !fs::exists(dir / "killed.txt.lock"),
          "no file beside the table");
}

int hold(const char* table)
{
    FileLock lock;
    if (lock.lock(table, Mode::Exclusive, milliseconds(5000)) != Result::Locked)
        return 1;
    std::fputs("held", stdout);
    std::fflush(stdout);
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--hold") == 0)
        return hold(argv[2]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: filelock_check DIR | --hold FILE\n");
        return 2;
    }
    const fs::path dir = fs::absolute(argv[1]);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path table = dir / "table.txt";
    writeText(table, "");
    whoWaitsForWhom(table);
    whatIsNoTable(dir);
    renamedOver(dir);
    killedHolder(argv[0], dir);
    stuckHolder(argv[0], dir);
    std::printf("%s\n", failures ? "some checks failed" : "all checks passed");
    return failures ? 1 : 0;
}
