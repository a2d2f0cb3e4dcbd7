// Reading what a sound server's monitor recorded.
#include "monitor_samples.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdlib>

std::vector<qint16> toSamples(const QByteArray& raw)
{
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
    double aa = 0;
    for (qint64 i = aFrom; i < qint64(a.size()); ++i)
        aa += double(a[i]) * a[i];
    double best = 0;
    for (qint64 d = lag - slack; d <= lag + slack; ++d) {
        double ab = 0, bb = 0;
        for (qint64 i = aFrom; i < qint64(a.size()); ++i) {
            const qint64 j = i + d;
            if (j < 0 || j >= qint64(b.size()))
                continue;
            ab += double(a[i]) * b[j];
            bb += double(b[j]) * b[j];
        }
        if (aa > 0 && bb > 0)
            best = std::max(best, ab / std::sqrt(aa * bb));
    }
    return best;
}
