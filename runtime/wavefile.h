// Reading a wave file: a RIFF/WAVE container of PCM samples, checked in full before it plays.
#pragma once

#include <QByteArray>
#include <QString>

// One PCM sound: its format and the raw little-endian samples, whole frames only.
struct WaveData {
    int channels = 0;      // 1 or 2
    int sampleRate = 0;    // frames per second
    int bitsPerSample = 0; // 8 (unsigned) or 16 (signed)
    QByteArray samples;

    int bytesPerFrame() const { return channels * bitsPerSample / 8; }
    qint64 frames() const { return bytesPerFrame() ? samples.size() / bytesPerFrame() : 0; }
    // Length in milliseconds.
    qint64 durationMs() const { return sampleRate ? frames() * 1000 / sampleRate : 0; }
};

enum class WaveError {
    None,
    CannotOpen, // missing, not a regular file, or unreadable
    NotPlayable // too large, not RIFF/WAVE, malformed, or not 8/16-bit mono/stereo PCM
};

struct WaveReadResult {
    WaveError error = WaveError::None;
    WaveData wave; // valid only when error is None
};

// The largest file read: the game's cues are a few hundred kilobytes at most, and anything far
// larger is refused rather than held in memory.
inline constexpr qint64 kMaxWaveFileBytes = 8 * 1024 * 1024;

// Checks the bytes of a whole wave file. Never reads outside `bytes`.
WaveReadResult parseWave(const QByteArray& bytes);
// Reads the file (relative names are taken from the current directory) and checks it.
WaveReadResult readWaveFile(const QString& path);
