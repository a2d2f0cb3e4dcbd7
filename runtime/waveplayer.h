// The audio output behind the multimedia commands: a device count and one player per open sound.
#pragma once

#include "runtime/wavefile.h"

#include <QString>

#include <memory>

// One loaded sound. Destroying it ends its playback and frees the output.
class WavePlayer {
public:
    virtual ~WavePlayer() = default;
    // Starts playing from the first sample and returns at once; false when the output refused.
    virtual bool start() = 0;
    // Ends playback; harmless when nothing plays.
    virtual void stop() = 0;
};

class WaveOutput {
public:
    virtual ~WaveOutput() = default;
    // How many audio outputs the system has.
    virtual unsigned deviceCount() = 0;
    // A player holding the sound's samples, or null when no output can play its format.
    virtual std::unique_ptr<WavePlayer> load(const WaveData& wave) = 0;
};

// Plays through QAudioSink on the system's default audio output. The QAudioSink side is the audio
// module (runtime/audio/) in the program's own folder, loaded on the first call that needs it:
// the program does not link Qt Multimedia, so a window that plays nothing never loads it.
std::unique_ptr<WaveOutput> createQtWaveOutput();
// The same with the module at `modulePath`; without a loadable module it has no devices.
std::unique_ptr<WaveOutput> createModuleWaveOutput(const QString& modulePath);
// On Windows: winmm's waveOut on the default wave device, playing each sound from memory.
std::unique_ptr<WaveOutput> createWinmmWaveOutput();
