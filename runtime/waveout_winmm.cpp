// The audio output on Windows: each sound's samples played from memory through winmm's waveOut.
#include "runtime/waveplayer.h"

#include <windows.h>
#include <mmsystem.h>

namespace {

WAVEFORMATEX formatOf(const WaveData& wave)
{
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = WORD(wave.channels);
    format.nSamplesPerSec = DWORD(wave.sampleRate);
    format.wBitsPerSample = WORD(wave.bitsPerSample);
    format.nBlockAlign = WORD(wave.bytesPerFrame());
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    return format;
}

// One sound on the default wave device. The device is opened when the sound starts and closed
// when it stops, as winmm's own wave driver holds it only while a sound plays or is open.
class WinmmWavePlayer final : public WavePlayer {
public:
    WinmmWavePlayer(const WAVEFORMATEX& format, const QByteArray& samples)
        : format_(format), samples_(samples)
    {
    }
    ~WinmmWavePlayer() override { stop(); }
    WinmmWavePlayer(const WinmmWavePlayer&) = delete;
    WinmmWavePlayer& operator=(const WinmmWavePlayer&) = delete;

    bool start() override
    {
        stop();
        if (::waveOutOpen(&device_, WAVE_MAPPER, &format_, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
            device_ = nullptr;
            return false;
        }
        // The device reads the samples where they are for as long as it plays: they live here.
        header_ = {};
        header_.lpData = samples_.data();
        header_.dwBufferLength = DWORD(samples_.size());
        prepared_ = ::waveOutPrepareHeader(device_, &header_, sizeof header_) == MMSYSERR_NOERROR;
        if (prepared_ && ::waveOutWrite(device_, &header_, sizeof header_) == MMSYSERR_NOERROR)
            return true;
        stop();
        return false;
    }

    void stop() override
    {
        if (!device_)
            return;
        // A reset hands the buffer back at once, played or not, so that it can be let go.
        ::waveOutReset(device_);
        if (prepared_)
            ::waveOutUnprepareHeader(device_, &header_, sizeof header_);
        ::waveOutClose(device_);
        device_ = nullptr;
        prepared_ = false;
    }

private:
    WAVEFORMATEX format_;
    QByteArray samples_;
    HWAVEOUT device_ = nullptr;
    WAVEHDR header_{};
    bool prepared_ = false;
};

class WinmmWaveOutput final : public WaveOutput {
public:
    unsigned deviceCount() override { return ::waveOutGetNumDevs(); }

    std::unique_ptr<WavePlayer> load(const WaveData& wave) override
    {
        WAVEFORMATEX format = formatOf(wave);
        if (::waveOutOpen(nullptr, WAVE_MAPPER, &format, 0, 0, WAVE_FORMAT_QUERY) != MMSYSERR_NOERROR)
            return nullptr;
        return std::make_unique<WinmmWavePlayer>(format, wave.samples);
    }
};

} // namespace

std::unique_ptr<WaveOutput> createWinmmWaveOutput()
{
    return std::make_unique<WinmmWaveOutput>();
}
