// Fuzzes the reader of "HISCORE.TXT" (checks in fuzz_checks.h).
#include "fuzz_checks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Wraps the fuzzer's bytes without copying them, runs the hall-of-fame checks on them, and aborts
// on a failed check so that the fuzzer keeps the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const char* fault = fuzzcheck::hiScoreBytes(bytes)) {
        std::fprintf(stderr, "fuzz_hiscore: %s\n", fault);
        std::abort();
    }
    return 0;
}
