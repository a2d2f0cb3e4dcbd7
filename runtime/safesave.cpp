// The crash-safe save of a shared file: replace by rename, a journaled rewrite, or a bare rewrite.
#include "runtime/safesave.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

SafeSaveFaults faults;
long long spent = 0;

// Spends `n` of the test budget; the number of them that may go ahead. When the budget runs out
// the process ends here and now, as a kill would end it.
std::size_t spend(std::size_t n)
{
    spent += static_cast<long long>(n);
    if (faults.killAfter < 0)
        return n;
    if (static_cast<unsigned long long>(faults.killAfter) >= n) {
        faults.killAfter -= static_cast<long long>(n);
        return n;
    }
    return static_cast<std::size_t>(faults.killAfter);
}

[[noreturn]] void die()
{
    std::fflush(nullptr);
#ifdef _WIN32
    TerminateProcess(GetCurrentProcess(), 137);
#endif
    _exit(137);
}

// One step that writes no bytes; the process may end just before it.
void step()
{
    if (faults.onStep)
        faults.onStep(spent);
    if (spend(1) == 0)
        die();
}

enum class Open { Read, ReadWrite, CreateNew };

#ifdef _WIN32

class File {
public:
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() { close(); }

    bool open(const fs::path& path, Open how)
    {
        close();
        // Every sharing mode: the lock's handles, readers and the rename of a new file over this
        // one all go on beside this handle.
        constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
        DWORD access = GENERIC_READ;
        DWORD disposition = OPEN_EXISTING;
        switch (how) {
        case Open::Read: break;
        case Open::ReadWrite: access |= GENERIC_WRITE; break;
        case Open::CreateNew: access |= GENERIC_WRITE | DELETE; disposition = CREATE_NEW; break;
        }
        h_ = CreateFileW(path.c_str(), access, kShareAll, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
        if (h_ != INVALID_HANDLE_VALUE && GetFileType(h_) != FILE_TYPE_DISK)
            close();
        return h_ != INVALID_HANDLE_VALUE;
    }

    void close()
    {
        if (h_ != INVALID_HANDLE_VALUE)
            CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
    }

    bool seek(std::uint64_t at)
    {
        LARGE_INTEGER to{};
        to.QuadPart = static_cast<LONGLONG>(at);
        return SetFilePointerEx(h_, to, nullptr, FILE_BEGIN) != 0;
    }

    std::optional<std::string> read(std::size_t limit)
    {
        std::string out;
        char buffer[16384];
        while (out.size() < limit) {
            DWORD got = 0;
            const DWORD want = DWORD(std::min<std::size_t>(sizeof buffer, limit - out.size()));
            if (!ReadFile(h_, buffer, want, &got, nullptr))
                return std::nullopt;
            if (got == 0)
                break;
            out.append(buffer, got);
        }
        return out;
    }

    bool write(std::string_view bytes)
    {
        const std::size_t allowed = spend(bytes.size());
        std::size_t done = 0;
        while (done < allowed) {
            DWORD wrote = 0;
            const DWORD n = DWORD(std::min<std::size_t>(allowed - done, 1u << 20));
            if (!WriteFile(h_, bytes.data() + done, n, &wrote, nullptr) || wrote == 0)
                return false;
            done += wrote;
        }
        if (allowed < bytes.size())
            die();
        return true;
    }

    bool resize(std::uint64_t size)
    {
        step();
        return seek(size) && SetEndOfFile(h_) != 0;
    }

    bool sync()
    {
        step();
        return FlushFileBuffers(h_) != 0;
    }

    // Renames this file, opened by CreateNew, over `target`.
    bool replace(const fs::path& target)
    {
        step();
        if (faults.refuseReplace)
            return false;
        std::error_code e;
        const std::wstring name = fs::absolute(target, e).wstring();
        const std::size_t nameBytes = name.size() * sizeof(wchar_t);
        std::string info(sizeof(FILE_RENAME_INFO) + nameBytes, '\0');
        auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(info.data());
        rename->FileNameLength = DWORD(nameBytes);
        std::memcpy(rename->FileName, name.data(), nameBytes);
        // Windows 10 on NTFS replaces a file that other handles hold open (the lock's, which
        // share deleting), and they go on holding the old one, which FileLock follows.
        constexpr DWORD kReplaceIfExists = 0x1;
        constexpr DWORD kPosixSemantics = 0x2;
        constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
        // The flags share their place with ReplaceIfExists, which older headers alone declare.
        const DWORD flags = kReplaceIfExists | kPosixSemantics;
        std::memcpy(info.data(), &flags, sizeof flags);
        if (SetFileInformationByHandle(h_, kFileRenameInfoEx, rename, DWORD(info.size())))
            return true;
        // Elsewhere only a file that nobody holds open is replaced. Only the flags' place is
        // set again: the structure's size takes in the first characters of the name, which a
        // clearing of the whole of it would wipe.
        const DWORD replaceOnly = kReplaceIfExists;
        std::memcpy(info.data(), &replaceOnly, sizeof replaceOnly);
        return SetFileInformationByHandle(h_, FileRenameInfo, rename, DWORD(info.size())) != 0;
    }

    // Takes the old file's mode: nothing to take on Windows.
    void modeFrom(const File&) {}

private:
    HANDLE h_ = INVALID_HANDLE_VALUE;
};

bool removeFile(const fs::path& path)
{
    step();
    return DeleteFileW(path.c_str()) != 0 || GetLastError() == ERROR_FILE_NOT_FOUND;
}

void syncFolder(const fs::path&) {}

#else

class File {
public:
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() { close(); }

    bool open(const fs::path& path, Open how)
    {
        close();
        // Never blocks on a named pipe; a regular file does not heed the flag.
        int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
        switch (how) {
        case Open::Read: flags |= O_RDONLY; break;
        case Open::ReadWrite: flags |= O_RDWR; break;
        // Exclusive: never opens another player's file in a sticky folder by way of making it.
        case Open::CreateNew: flags |= O_RDWR | O_CREAT | O_EXCL; break;
        }
        fd_ = ::open(path.c_str(), flags, 0666);
        struct stat st {};
        if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)))
            close();
        if (fd_ >= 0)
            path_ = path;
        return fd_ >= 0;
    }

    void close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    bool seek(std::uint64_t at) { return ::lseek(fd_, off_t(at), SEEK_SET) == off_t(at); }

    std::optional<std::string> read(std::size_t limit)
    {
        // Straight into the string's own room, a piece at a time.
        std::string out;
        constexpr std::size_t kPiece = 16384;
        while (out.size() < limit) {
            const std::size_t at = out.size();
            out.resize(at + std::min(kPiece, limit - at));
            iovec room{out.data() + at, out.size() - at};
            const ssize_t got = ::readv(fd_, &room, 1);
            out.resize(at + std::size_t(std::max<ssize_t>(got, 0)));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return std::nullopt;
            if (got == 0)
                break;
        }
        return out;
    }

    bool write(std::string_view bytes)
    {
        const std::size_t allowed = spend(bytes.size());
        std::size_t done = 0;
        while (done < allowed) {
            const ssize_t wrote = ::write(fd_, bytes.data() + done, allowed - done);
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote <= 0)
                return false;
            done += std::size_t(wrote);
        }
        if (allowed < bytes.size())
            die();
        return true;
    }

    bool resize(std::uint64_t size)
    {
        step();
        return ::ftruncate(fd_, off_t(size)) == 0;
    }

    // A share or a full disk may report a failed write only here.
    bool sync()
    {
        step();
        return ::fsync(fd_) == 0;
    }

    bool replace(const fs::path& target)
    {
        step();
        if (faults.refuseReplace)
            return false;
        // The name is still this file's (nobody saving at the same time without a lock took it).
        struct stat mine {};
        struct stat named {};
        if (::fstat(fd_, &mine) != 0 || ::stat(path_.c_str(), &named) != 0
            || mine.st_dev != named.st_dev || mine.st_ino != named.st_ino)
            return false;
        return ::rename(path_.c_str(), target.c_str()) == 0;
    }

    // The new file takes the old one's mode, as a rewrite in place would keep it.
    void modeFrom(const File& old)
    {
        struct stat st {};
        if (::fstat(old.fd_, &st) == 0)
            ::fchmod(fd_, st.st_mode & 07777);
    }

private:
    int fd_ = -1;
    fs::path path_;
};

bool removeFile(const fs::path& path)
{
    step();
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

// The rename itself is kept by the folder: synced, it survives a loss of power too.
void syncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

#endif

// A rewrite in place is journaled in the file itself, past the old bytes, where the new bytes
// never reach: a NUL (which no table holds), a line naming the journal, blanks up to where the
// new bytes end, the journal's body, and last the body's place in twenty digits and a line end.
// The body holds the two lengths, the old bytes, the new bytes and a checksum of all before it.
// Cutting the file to the new length at the end takes the journal away in the same step.
constexpr std::string_view kJournalMark = "Tovrask journal 1\n";
constexpr std::string_view kJournalEnd = "\nend ";
constexpr std::size_t kPlaceDigits = 20;

std::uint64_t checksum(std::string_view bytes)
{
    std::uint64_t h = 14695981039346656037ull; // FNV-1a
    for (const unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string bodyOf(std::string_view oldBytes, std::string_view newBytes)
{
    std::string j = std::to_string(oldBytes.size()) + ' ' + std::to_string(newBytes.size()) + '\n';
    j += oldBytes;
    j += newBytes;
    const std::uint64_t sum = checksum(j);
    j += kJournalEnd;
    j += std::to_string(sum) + '\n';
    return j;
}

// What goes after the old bytes before the rewrite begins.
std::string journalAfter(std::string_view oldBytes, std::string_view newBytes)
{
    std::string tail(1, '\0');
    tail += kJournalMark;
    const std::size_t body = std::max(oldBytes.size() + tail.size(), newBytes.size());
    tail.append(body - oldBytes.size() - tail.size(), ' ');
    tail += bodyOf(oldBytes, newBytes);
    std::string place = std::to_string(body);
    tail.append(kPlaceDigits - place.size(), '0');
    tail += place;
    tail += '\n';
    return tail;
}

// The new bytes of a whole journal body.
std::optional<std::string> newBytesOf(std::string_view j)
{
    unsigned long long oldSize = 0;
    unsigned long long newSize = 0;
    int header = 0;
    const std::string head(j.substr(0, 48));
    if (std::sscanf(head.c_str(), "%llu %llu\n%n", &oldSize, &newSize, &header) != 2 || header <= 0
        || oldSize > j.size() || newSize > j.size())
        return std::nullopt;
    const std::size_t end = std::size_t(header) + std::size_t(oldSize) + std::size_t(newSize);
    if (j.size() <= end || j.substr(end, kJournalEnd.size()) != kJournalEnd)
        return std::nullopt;
    const std::string sum = std::to_string(checksum(j.substr(0, end))) + '\n';
    if (j.substr(end + kJournalEnd.size()) != sum)
        return std::nullopt;
    return std::string(j.substr(std::size_t(header) + std::size_t(oldSize), std::size_t(newSize)));
}

// The file as the game is to read it: the new bytes of a whole journal; the old bytes when the
// journal was still being written after them; anything else as it stands.
std::string resolve(std::string raw)
{
    // The rewrite overwrites the journal's NUL when the new bytes are the longer: the journal is
    // found from the end of the file, which a table always ends with a double quote and a CR LF.
    if (raw.size() > kPlaceDigits + 1 && raw.back() == '\n') {
        const std::string_view place =
            std::string_view(raw).substr(raw.size() - kPlaceDigits - 1, kPlaceDigits);
        if (place.find_first_not_of("0123456789") == std::string_view::npos) {
            const std::size_t body = std::size_t(std::stoull(std::string(place)));
            if (body < raw.size() - kPlaceDigits - 1) {
                const std::string_view j =
                    std::string_view(raw).substr(body, raw.size() - kPlaceDigits - 1 - body);
                if (std::optional<std::string> newBytes = newBytesOf(j))
                    return *std::move(newBytes);
            }
        }
    }
    // A journal cut short: its NUL and the start of its first line follow the old bytes.
    const std::size_t nul = raw.find('\0');
    if (nul == std::string::npos)
        return raw;
    const std::string_view after = std::string_view(raw).substr(nul + 1);
    const std::size_t n = std::min(after.size(), kJournalMark.size());
    if (after.substr(0, n) == kJournalMark.substr(0, n))
        raw.resize(nul);
    return raw;
}

fs::path besideIt(const fs::path& path, const char* suffix)
{
    fs::path name = path.filename();
    name += suffix;
    return path.parent_path() / (fs::path(".") += name);
}

// Where the file itself lies: a link is followed, so that the file it names is replaced.
fs::path resolved(const fs::path& path)
{
    std::error_code e;
    if (!fs::is_symlink(path, e))
        return path;
    const fs::path target = fs::weakly_canonical(path, e);
    return e ? path : target;
}

// The most a save reads of the file it replaces: far more than any table and its journal.
constexpr std::size_t kReadLimit = 64u * 1024 * 1024;

std::optional<std::string> readWhole(const fs::path& path, std::size_t limit)
{
    File f;
    if (!f.open(path, Open::Read))
        return std::nullopt;
    return f.read(limit);
}

// Writes `bytes` over the file's `oldBytes` in place, then cuts it to length; first, with
// `journal`, the journal past the old bytes. When the journal does not fit (a full disk), the file
// is cut back and rewritten without it. When the rewrite fails, puts the old bytes back where they
// stood (they need no new space) and reads them back.
SafeSaved rewriteInPlace(const fs::path& path, std::string_view oldBytes, std::string_view bytes,
                         bool journal)
{
    File f;
    if (!f.open(path, Open::ReadWrite))
        return SafeSaved::Unsaved;
    if (journal && !(f.seek(oldBytes.size()) && f.write(journalAfter(oldBytes, bytes)) && f.sync())) {
        if (!(f.resize(oldBytes.size()) && f.sync()))
            return SafeSaved::Unsaved;
    }
    if (f.seek(0) && f.write(bytes) && f.sync() && f.resize(bytes.size()) && f.sync())
        return SafeSaved::Saved;
    // Whether they are back is what the file reads, once synced, whatever the writes answered.
    if (f.seek(0))
        f.write(oldBytes);
    f.resize(oldBytes.size());
    const bool synced = f.sync();
    const bool back = synced && f.seek(0) && f.read(oldBytes.size() + 1) == std::string(oldBytes);
    return back ? SafeSaved::Unsaved : SafeSaved::Damaged;
}

bool replaceByRename(const fs::path& path, std::string_view bytes)
{
    const fs::path next = safeSaveNewFile(path);
    // A new file left by a save that was cut off before its rename.
    removeFile(next);
    File f;
    if (faults.noNewFile || !f.open(next, Open::CreateNew))
        return false;
    if (File old; old.open(path, Open::Read))
        f.modeFrom(old);
    if (f.write(bytes) && f.sync() && f.replace(path)) {
        f.close();
        syncFolder(path.parent_path());
        return true;
    }
    f.close();
    removeFile(next);
    return false;
}

} // namespace

fs::path safeSaveNewFile(const fs::path& path)
{
    return besideIt(path, ".new");
}

void setSafeSaveFaults(const SafeSaveFaults& f)
{
    faults = f;
}

std::optional<std::string> safeRead(const fs::path& name, std::size_t limit)
{
    std::optional<std::string> raw = readWhole(resolved(name), limit);
    if (!raw)
        return raw;
    std::string bytes = resolve(*std::move(raw));
    if (bytes.size() > limit)
        bytes.resize(limit);
    return bytes;
}

SafeSaved safeSave(const fs::path& name, std::string_view bytes)
{
    const fs::path path = resolved(name);
    if (replaceByRename(path, bytes))
        return SafeSaved::Saved;
    // What the file holds now, byte for byte, as the game reads it: a rewrite cut off earlier
    // counts as done, and its journal goes with this one.
    std::optional<std::string> raw = readWhole(path, kReadLimit);
    if (!raw)
        return SafeSaved::Unsaved;
    std::string oldBytes = resolve(*raw);
    if (oldBytes != *raw) {
        // Finished first, so that the rewrite below starts from a file that is one table.
        const SafeSaved finished = rewriteInPlace(path, *raw, oldBytes, false);
        if (finished != SafeSaved::Saved)
            return finished;
    }
    return rewriteInPlace(path, oldBytes, bytes, true);
}
