// The system's multimedia commands: winmm on Windows, our interpreter on Qt Multimedia elsewhere.
#include "runtime/mci.h"

// This is the only place that chooses between the two.

#ifdef _WIN32

// Nothing but winmm and standard C++ on this side, no Qt: tests/windows cross-builds it with
// mingw-w64 and runs it under Wine.
#include <windows.h>
#include <mmsystem.h>
// The header maps the name to its A or W variant, which would rename our own member.
#undef mciSendString

namespace {
class WinmmMci final : public Mci {
public:
    unsigned long mciSendString(const char* command, char* returnString, unsigned returnLength,
                                void* hwndCallback) override
    {
        return ::mciSendStringA(command, returnString, returnLength,
                                static_cast<HWND>(hwndCallback));
    }
    unsigned waveOutGetNumDevs() override { return ::waveOutGetNumDevs(); }
};
} // namespace

std::unique_ptr<Mci> createSystemMci()
{
    return std::make_unique<WinmmMci>();
}

#else

#include "runtime/mci_interpreter.h"
#include "runtime/waveplayer.h"

std::unique_ptr<Mci> createSystemMci()
{
    return std::make_unique<MciInterpreter>(createQtWaveOutput());
}

#endif
