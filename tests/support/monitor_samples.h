// Reading what a sound server's monitor recorded: the samples, where the sound is, and how well
// a wave file's samples match it.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <vector>

// |sample| above this counts as sound (about -40 dBFS); the cues peak near -6 dBFS.
inline constexpr int kSoundThreshold = 330;

// 16-bit little-endian samples.
std::vector<qint16> toSamples(const QByteArray& raw);

// The first and the last sample above the threshold; none when first is -1.
struct Span {
    qint64 first = -1;
    qint64 last = -1;
    qint64 length() const { return first < 0 ? 0 : last - first + 1; }
};
Span soundSpan(const std::vector<qint16>& s);

// The best normalised correlation of `a` from `aFrom` on against `b`, over every delay of `b`
// within `slack` samples of `lag`: near 1 when `b` holds that part of `a` unchanged.
double bestCorrelation(const std::vector<qint16>& a, qint64 aFrom, const std::vector<qint16>& b,
                       qint64 lag, qint64 slack);

// The same for the samples aFrom .. aTo - 1 of `a`, with the delay that matched best.
struct Match {
    double correlation = 0;
    qint64 delay = 0;
};
Match bestMatch(const std::vector<qint16>& a, qint64 aFrom, qint64 aTo,
                const std::vector<qint16>& b, qint64 lag, qint64 slack);
