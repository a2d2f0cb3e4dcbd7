// The system's multimedia commands (for now: no wave device, every command fails).
#include "runtime/mci.h"

namespace {
class NoDeviceMci final : public Mci {
public:
    unsigned long mciSendString(const char*, char* ret, unsigned len, void*) override
    {
        if (ret && len)
            ret[0] = '\0';
        return 1;
    }
    unsigned waveOutGetNumDevs() override { return 0; }
};
} // namespace

std::unique_ptr<Mci> createSystemMci()
{
    return std::make_unique<NoDeviceMci>();
}
