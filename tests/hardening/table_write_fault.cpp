// Loaded into the hall-of-fame probe (LD_PRELOAD) to make writes to "HISCORE.TXT" itself fail as
// a full copy-on-write disk or a share would, in the middle of a write. TOVRASK_TABLE_WRITE_FAULT
// says how: "once" cuts the first write to the table short and fails its rest, later writes go
// through; "always" lets the table take its first few bytes and no byte after them. Writes to any
// other file (the temporary file of an atomic save), and writes that add to the table's end
// without overwriting any of its bytes (the journal of a rewrite), are left alone.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the table takes before the fault: enough to change its first record.
constexpr size_t kFirstBytes = 10;
size_t written = 0;   // bytes the table has taken so far
bool failedOnce = false;

bool isTable(int fd)
{
    char link[64];
    char path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n < 0)
        return false;
    path[n] = '\0';
    const char* name = std::strrchr(path, '/');
    return name && std::strcmp(name + 1, "HISCORE.TXT") == 0;
}

// A write at the end of a file that holds bytes already overwrites none of them.
bool appends(int fd)
{
    struct stat st {};
    const off_t at = lseek(fd, 0, SEEK_CUR);
    return fstat(fd, &st) == 0 && at > 0 && at >= st.st_size;
}

} // namespace

extern "C" ssize_t write(int fd, const void* buf, size_t count)
{
    using Write = ssize_t (*)(int, const void*, size_t);
    static const Write real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
    const char* how = std::getenv("TOVRASK_TABLE_WRITE_FAULT");
    if (!how || count == 0 || !isTable(fd) || appends(fd))
        return real(fd, buf, count);
    const bool always = std::strcmp(how, "always") == 0;
    if (!always && failedOnce)
        return real(fd, buf, count);
    if (written < kFirstBytes) {
        const ssize_t n = real(fd, buf, count < kFirstBytes - written ? count : kFirstBytes - written);
        if (n > 0)
            written += size_t(n);
        return n;
    }
    failedOnce = true;
    errno = EIO;
    return -1;
}
