// Fuzzes the multimedia command interpreter with whole scripts of command strings, over a
// directory of good, broken and odd wave files (checks in fuzz_checks.h).
#include "fuzz_checks.h"

#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The commands run in a directory of their own, as the game's run in its own.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static QTemporaryDir dir;
    if (!dir.isValid() || !QDir::setCurrent(dir.path()) || !fuzzcheck::prepareMciDirectory()) {
        std::fprintf(stderr, "fuzz_mci: no directory to fuzz in\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray script(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const char* fault = fuzzcheck::mciScript(script)) {
        std::fprintf(stderr, "fuzz_mci: %s\n", fault);
        std::abort();
    }
    return 0;
}
