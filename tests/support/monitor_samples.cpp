// Reading what a sound server's monitor recorded.
#include "monitor_samples.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Turns a monitor's raw bytes into 16-bit samples, finds the stretch of them that holds sound, and
// slides one recording along another to find the delay at which they agree best. The functions
// share no state, and bestCorrelation is bestMatch run to the end of `a`.
std::vector<qint16> toSamples(const QByteArray& raw)
{
    // An odd last byte is dropped: 5 bytes give 2 samples.
    std::vector<qint16> out(size_t(raw.size() / 2));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = qFromLittleEndian<qint16>(raw.constData() + 2 * i);
    return out;
}

Span soundSpan(const std::vector<qint16>& s)
{
    Span span;
    for (size_t i = 0; i < s.size(); ++i) {
        if (std::abs(int(s[i])) > kSoundThreshold) {
            if (span.first < 0)
                span.first = qint64(i);
            span.last = qint64(i);
        }
    }
    return span;
}

double bestCorrelation(const std::vector<qint16>& a, qint64 aFrom, const std::vector<qint16>& b,
                       qint64 lag, qint64 slack)
{
    return bestMatch(a, aFrom, qint64(a.size()), b, lag, slack).correlation;
}

Match bestMatch(const std::vector<qint16>& a, qint64 aFrom, qint64 aTo,
                const std::vector<qint16>& b, qint64 lag, qint64 slack)
{
    aTo = std::min(aTo, qint64(a.size()));
    double aa = 0;
    for (qint64 i = aFrom; i < aTo; ++i)
        aa += double(a[i]) * a[i];
    // A negative correlation never wins, and silence on either side returns 0 at `lag`.
    Match best{0, lag};
    for (qint64 d = lag - slack; d <= lag + slack; ++d) {
        double ab = 0, bb = 0;
        for (qint64 i = aFrom; i < aTo; ++i) {
            const qint64 j = i + d;
            if (j < 0 || j >= qint64(b.size()))
                continue;
            ab += double(a[i]) * b[j];
            // `aa` covers the whole range but `bb` just the overlap, so a `b` holding half of the
            // energy of `a` scores about 0.71.
            bb += double(b[j]) * b[j];
        }
        if (aa > 0 && bb > 0 && ab / std::sqrt(aa * bb) > best.correlation)
            best = {ab / std::sqrt(aa * bb), d};
    }
    return best;
}
