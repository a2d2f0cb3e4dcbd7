// Loaded into the record probe (LD_PRELOAD): the process is killed in the middle of its write to
// "RECORD.TXT", once the file has taken TOVRASK_RECORD_CUT bytes of it, as a crash or a power cut
// would leave it. Writes to any other file are left alone.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace {

bool isRecord(int fd)
{
    char link[64];
    char path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n < 0)
        return false;
    path[n] = '\0';
    const char* name = std::strrchr(path, '/');
    return name && std::strcmp(name + 1, "RECORD.TXT") == 0;
}

} // namespace

extern "C" ssize_t write(int fd, const void* buf, size_t count)
{
    using Write = ssize_t (*)(int, const void*, size_t);
    static const Write real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
    const char* cut = std::getenv("TOVRASK_RECORD_CUT");
    if (!cut || count == 0 || !isRecord(fd))
        return real(fd, buf, count);
    const size_t keep = size_t(std::atoi(cut));
    if (keep < count) {
        if (keep > 0)
            real(fd, buf, keep);
        ::kill(::getpid(), SIGKILL);
    }
    return real(fd, buf, count);
}
