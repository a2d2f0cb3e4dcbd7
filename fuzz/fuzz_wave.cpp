// Fuzzes the wave file reader: any bytes are checked without reading outside them, and a sound
// it accepts has a format the players take and whole frames lying inside the file.
#include "runtime/wavefile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void fail(const char* why)
{
    std::fprintf(stderr, "fuzz_wave: %s\n", why);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly `size` bytes, so that AddressSanitizer sees any read past the end.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const WaveReadResult read = parseWave(bytes);
    if (read.error == WaveError::CannotOpen)
        fail("bytes in memory cannot fail to open");
    if (read.error != WaveError::None)
        return 0;
    const WaveData& w = read.wave;
    if (w.channels != 1 && w.channels != 2)
        fail("accepted a channel count the players do not take");
    if (w.bitsPerSample != 8 && w.bitsPerSample != 16)
        fail("accepted a sample size the players do not take");
    if (w.sampleRate <= 0)
        fail("accepted a sound without a rate");
    if (w.samples.size() % w.bytesPerFrame() != 0)
        fail("accepted a part of a frame");
    if (w.samples.size() > bytes.size() - 12 - 8)
        fail("more samples than the file holds");
    if (!w.samples.isEmpty() && !bytes.contains(w.samples))
        fail("samples that are not the file's");
    if (w.durationMs() < 0)
        fail("a negative length");
    return 0;
}
