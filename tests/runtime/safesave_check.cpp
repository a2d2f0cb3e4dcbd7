// The crash-safe save, checked without Qt so that the same program runs on Linux and, cross-built,
// on Windows (under Wine): a save made by another process, holding the lock as the game does, is
// stopped after every byte and every step of the way, in a folder that replaces the file, one that
// refuses the replace and one that takes no new file, with a longer table going over a shorter one
// and the other way round. After each stop the file must read as the old table or the new one,
// whole, and the next save must leave the new table alone in the folder.
// Usage: safesave_check DIR [STRIDE]    every check in DIR; STRIDE > 1 stops every STRIDE-th byte
//                                       (and at every step all the same)
//        safesave_check --save TABLE NEW BUDGET HOW   one save of NEW's bytes, stopped after BUDGET
//        safesave_check --trace TABLE NEW HOW         one save, printing where its steps fall
#include "runtime/filelock.h"
#include "runtime/safesave.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

int failures = 0;

void check(bool ok, const std::string& what)
{
    if (!ok) {
        std::printf("FAIL: %s\n", what.c_str());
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

// Ten records as the game writes them, with names of `nameLength` letters.
std::string table(char letter, std::size_t nameLength)
{
    std::string t;
    for (int i = 0; i < 10; ++i)
        t += '"' + std::string(nameLength, letter) + char('0' + i) + "\",\"0" + char('0' + i)
            + ":1" + char('0' + i) + "\"\r\n";
    return t;
}

SafeSaveFaults faultsFor(const std::string& how)
{
    SafeSaveFaults f;
    f.refuseReplace = how == "refuse" || how == "nonew";
    f.noNewFile = how == "nonew";
    return f;
}

void printStep(long long spent)
{
    std::printf("step %lld\n", spent);
}

// The child: locks the table as the game does and saves NEW's bytes over it.
int save(const char* tablePath, const char* newPath, long long budget, const std::string& how,
         bool trace)
{
    FileLock lock;
    if (lock.lock(tablePath, FileLock::Mode::Exclusive, std::chrono::milliseconds(5000), true)
        != FileLock::Result::Locked)
        return 2;
    const std::string bytes = readText(newPath);
    SafeSaveFaults f = faultsFor(how);
    f.killAfter = budget;
    if (trace)
        f.onStep = printStep;
    setSafeSaveFaults(f);
    const SafeSaved saved = safeSave(tablePath, bytes);
    std::fflush(stdout);
    return saved == SafeSaved::Saved ? 0 : 1;
}

// Runs this program with `args`; its exit code, and its output in `out`.
#ifdef _WIN32
int run(const std::vector<std::string>& args, std::string* out = nullptr)
{
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    std::string command = std::string("\"") + program + '"';
    for (const std::string& a : args)
        command += " \"" + a + '"';
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return -1;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA start{};
    start.cb = sizeof(start);
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = writeEnd;
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION child{};
    // Wine now and then fails to start a process when many start one after the other.
    bool started = false;
    for (int attempt = 0; attempt < 5 && !started; ++attempt) {
        if (attempt > 0)
            Sleep(100);
        started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                 nullptr, &start, &child);
    }
    if (!started)
        std::printf("cannot start %s: error %lu\n", command.c_str(), GetLastError());
    CloseHandle(writeEnd);
    std::string said;
    char buffer[4096];
    DWORD got = 0;
    while (started && ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0)
        said.append(buffer, got);
    CloseHandle(readEnd);
    if (!started)
        return -1;
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(child.hProcess, &code);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    if (out)
        *out = said;
    return int(code);
}
#else
const char* self = nullptr;

int run(const std::vector<std::string>& args, std::string* out = nullptr)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        std::vector<char*> argv{const_cast<char*>(self)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(self, argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string said;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        said.append(buffer, std::size_t(got));
    close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return -1;
    if (out)
        *out = said;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
#endif

std::vector<std::string> namesIn(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    return names;
}

void cutOffEverywhere(const fs::path& dir, const std::string& how, const std::string& oldBytes,
                      const std::string& newBytes, long long stride)
{
    const std::string what = how + ", " + std::to_string(oldBytes.size()) + " bytes to "
        + std::to_string(newBytes.size());
    const fs::path folder = dir / (how + std::to_string(oldBytes.size()));
    fs::create_directories(folder);
    const fs::path tablePath = folder / "HISCORE.TXT";
    const fs::path newPath = dir / "new.txt";
    writeText(newPath, newBytes);

    // Where the steps fall, and how much a whole save spends.
    writeText(tablePath, oldBytes);
    std::string trace;
    const int traced = run({"--trace", tablePath.string(), newPath.string(), how}, &trace);
    check(traced == 0, what + ": a save that nothing stops is saved (" + std::to_string(traced) + ")");
    check(readText(tablePath) == newBytes, what + ": the new table, byte for byte");
    std::set<long long> budgets;
    long long total = -1;
    for (std::size_t at = 0; at < trace.size();) {
        const std::size_t end = trace.find('\n', at);
        const std::string line = trace.substr(at, end - at);
        long long n = 0;
        if (std::sscanf(line.c_str(), "step %lld", &n) == 1) {
            budgets.insert(n);
            budgets.insert(n + 1);
        }
        at = end == std::string::npos ? trace.size() : end + 1;
    }
    // The save spends what its traced run spent before it ended: the last step's and one more.
    if (!budgets.empty())
        total = *budgets.rbegin();
    check(total > 0, what + ": the save has steps");
    for (long long n = 0; n <= total; n += stride)
        budgets.insert(n);

    int sawOld = 0;
    int sawNew = 0;
    for (const long long n : budgets) {
        writeText(tablePath, oldBytes);
        const int code = run({"--save", tablePath.string(), newPath.string(), std::to_string(n), how});
        const std::string at = what + ", stopped after " + std::to_string(n);
        check(code == 137 || code == 0,
              at + ": the save ended as stopped or saved (" + std::to_string(code) + ")");
        const std::optional<std::string> read = safeRead(tablePath, 1 << 20);
        const bool isOld = read && *read == oldBytes;
        const bool isNew = read && *read == newBytes;
        check(isOld || isNew, at + ": the file reads as one table, whole");
        sawOld += isOld;
        sawNew += isNew;

        // The next save, in the same kind of folder, leaves its table alone there.
        const std::string next = table('C', 3);
        {
            FileLock lock;
            check(lock.lock(tablePath, FileLock::Mode::Exclusive, std::chrono::milliseconds(5000), true)
                      == FileLock::Result::Locked,
                  at + ": the lock is free");
            setSafeSaveFaults(faultsFor(how));
            check(safeSave(tablePath, next) == SafeSaved::Saved, at + ": the next save is saved");
            setSafeSaveFaults({});
        }
        check(readText(tablePath) == next, at + ": the next table, byte for byte");
        check(namesIn(folder) == std::vector<std::string>{"HISCORE.TXT"},
              at + ": nothing is left beside the table");
        if (failures > 20)
            return;
    }
    check(sawOld > 0 && sawNew > 0, what + ": stops left both the old and the new table");
    std::printf("%s: %zu stops, %d read as the old table, %d as the new\n", what.c_str(),
                budgets.size(), sawOld, sawNew);
}

} // namespace

int main(int argc, char** argv)
{
#ifndef _WIN32
    self = argv[0];
#endif
    if (argc == 6 && std::strcmp(argv[1], "--save") == 0)
        return save(argv[2], argv[3], std::atoll(argv[4]), argv[5], false);
    if (argc == 5 && std::strcmp(argv[1], "--trace") == 0)
        return save(argv[2], argv[3], -1, argv[4], true);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: safesave_check DIR [STRIDE]\n");
        return 2;
    }
    const long long stride = argc == 3 ? std::max(1LL, std::atoll(argv[2])) : 1;
    const fs::path dir = fs::absolute(argv[1]);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string shorter = table('a', 2);
    const std::string longer = table('B', 9);
    // The first table of a folder that has none (the starter table is made so) is a new file
    // renamed into place, with nothing to replace.
    {
        const fs::path first = dir / "first";
        fs::create_directories(first);
        check(safeSave(first / "HISCORE.TXT", shorter) == SafeSaved::Saved,
              "a first table, where there was none, is saved");
        check(readText(first / "HISCORE.TXT") == shorter, "the first table, byte for byte");
        check(namesIn(first) == std::vector<std::string>{"HISCORE.TXT"},
              "the first table leaves nothing beside it");
    }
    for (const char* how : {"replace", "refuse", "nonew"}) {
        cutOffEverywhere(dir, how, longer, shorter, stride);
        cutOffEverywhere(dir, how, shorter, longer, stride);
    }
    std::printf("%s\n", failures ? "some checks failed" : "all checks passed");
    return failures ? 1 : 0;
}
