// The Windows console program that runs the cue command table on the system's own winmm command
// interpreter (mciSendStringA), which our own interpreter is held to.
#include "cue_table.h"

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

int main(int argc, char** argv)
{
    WinmmMci mci;
    return runCueProgram(mci, argc, argv);
}
