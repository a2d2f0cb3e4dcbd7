// The audio output on Qt Multimedia: each sound's samples are pulled by a QAudioSink from a buffer.
// Built as the audio module beside the program, which loads it on the first cue.
#include "runtime/waveplayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

namespace {

class QtWavePlayer final : public WavePlayer {
public:
    QtWavePlayer(const QAudioDevice& device, const QAudioFormat& format, const QByteArray& samples)
        : samples_(samples), buffer_(&samples_), sink_(device, format)
    {
    }

    ~QtWavePlayer() override { stop(); }

    bool start() override
    {
        stop();
        if (!buffer_.open(QIODevice::ReadOnly))
            return false;
        // Pull mode: the sink reads the buffer as the device needs it, on the event loop.
        sink_.start(&buffer_);
        return sink_.error() == QAudio::NoError;
    }

    void stop() override
    {
        // Stopping drops what the device still holds, so a new cue cuts the old one off.
        sink_.stop();
        buffer_.close();
    }

private:
    QByteArray samples_;
    QBuffer buffer_;
    QAudioSink sink_;
};

class QtWaveOutput final : public WaveOutput {
public:
    unsigned deviceCount() override { return unsigned(QMediaDevices::audioOutputs().size()); }

    std::unique_ptr<WavePlayer> load(const WaveData& wave) override
    {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return nullptr;
        QAudioFormat format;
        format.setSampleRate(wave.sampleRate);
        format.setChannelCount(wave.channels);
        format.setSampleFormat(wave.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
        if (!device.isFormatSupported(format))
            return nullptr;
        return std::make_unique<QtWavePlayer>(device, format, wave.samples);
    }
};

} // namespace

// The module's one entry: a new output, owned by the caller, which deletes it through the
// interface. The name carries the interface's version, so that a module left over from an older
// build with another interface is not found.
extern "C" Q_DECL_EXPORT WaveOutput* tovrask_wave_output_v1()
{
    return new QtWaveOutput;
}
