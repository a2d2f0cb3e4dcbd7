// The audio output as the program meets it: the audio module beside the program, loaded on the
// first question about sound.
#include "runtime/waveplayer.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QtGlobal>

namespace {

using MakeOutput = WaveOutput* (*)();

class ModuleWaveOutput final : public WaveOutput {
public:
    explicit ModuleWaveOutput(QString path) : library_(std::move(path)) {}

    unsigned deviceCount() override
    {
        WaveOutput* output = loaded();
        return output ? output->deviceCount() : 0;
    }

    std::unique_ptr<WavePlayer> load(const WaveData& wave) override
    {
        WaveOutput* output = loaded();
        return output ? output->load(wave) : nullptr;
    }

private:
    // The module's output, loaded once; null, with a warning, when the module is missing or
    // is not ours: the game then plays as on a system without a wave device. The library is
    // never unloaded, so no player outlives its code.
    WaveOutput* loaded()
    {
        if (tried_)
            return output_.get();
        tried_ = true;
        const auto make = reinterpret_cast<MakeOutput>(library_.resolve("tovrask_wave_output_v1"));
        if (make)
            output_.reset(make());
        else
            qWarning("Tovrask: no sound, the audio module cannot be loaded: %s",
                     qUtf8Printable(library_.errorString()));
        return output_.get();
    }

    QLibrary library_;
    bool tried_ = false;
    std::unique_ptr<WaveOutput> output_;
};

} // namespace

std::unique_ptr<WaveOutput> createModuleWaveOutput(const QString& modulePath)
{
    return std::make_unique<ModuleWaveOutput>(modulePath);
}

std::unique_ptr<WaveOutput> createQtWaveOutput()
{
#ifdef TOVRASK_AUDIO_MODULE
    return createModuleWaveOutput(QCoreApplication::applicationDirPath()
                                  + QStringLiteral("/" TOVRASK_AUDIO_MODULE));
#else
    return createModuleWaveOutput(QString());
#endif
}
