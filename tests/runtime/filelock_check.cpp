// The shared file lock on the system's own calls, checked without Qt, so that the same program
// runs on Linux and, cross-built, on Windows (under Wine): who waits for whom, a table renamed
// over a locked one, a holder killed, and reads and writes of a locked file.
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

// Starts this program holding a lock on `table`, returns once it holds it, then kills it.
#ifdef _WIN32
bool killHolder(const char* self, const fs::path& table)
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
    PROCESS_INFORMATION child{};
    const bool started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &start, &child);
    CloseHandle(writeEnd);
    char said[8] = {};
    DWORD got = 0;
    const bool held = started && ReadFile(readEnd, said, 4, &got, nullptr) && got == 4
        && std::memcmp(said, "held", 4) == 0;
    CloseHandle(readEnd);
    if (started) {
        TerminateProcess(child.hProcess, 9);
        WaitForSingleObject(child.hProcess, 10000);
        CloseHandle(child.hThread);
        CloseHandle(child.hProcess);
    }
    return held;
}
#else
bool killHolder(const char* self, const fs::path& table)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        execl(self, self, "--hold", table.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    char said[4] = {};
    const bool held = child > 0 && read(pipeEnds[0], said, 4) == 4 && std::memcmp(said, "held", 4) == 0;
    close(pipeEnds[0]);
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    return held;
}
#endif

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
    std::printf("%s\n", failures ? "some checks failed" : "all checks passed");
    return failures ? 1 : 0;
}
