// Fuzzes the reader of "RECORD.TXT" (checks in fuzz_checks.h).
#include "fuzz_checks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Wraps the fuzzer's buffer without copying it, runs recordBytes() on it and aborts with the
// returned message, so a failed check counts as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const char* fault = fuzzcheck::recordBytes(bytes)) {
        std::fprintf(stderr, "fuzz_record: %s\n", fault);
        std::abort();
    }
    return 0;
}
