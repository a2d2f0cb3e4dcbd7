// Fuzzes the wave file reader (checks in fuzz_checks.h).
#include "fuzz_checks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly `size` bytes, so that AddressSanitizer sees any read past the end.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const char* fault = fuzzcheck::waveBytes(bytes)) {
        std::fprintf(stderr, "fuzz_wave: %s\n", fault);
        std::abort();
    }
    return 0;
}
