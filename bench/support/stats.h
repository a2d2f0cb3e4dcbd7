// The figures every in-process benchmark prints: median, min and max of its samples, in one
// tab-separated line per row that scripts/bench.sh gathers into its table.
#pragma once

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

struct Summary {
    double median = 0;
    double min = 0;
    double max = 0;
    int count = 0;
};

inline Summary summarise(std::vector<double> samples)
{
    Summary s;
    if (samples.empty())
        return s;
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    s.median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
    s.min = samples.front();
    s.max = samples.back();
    s.count = static_cast<int>(n);
    return s;
}

// The whole number after `name` on the command line, or `fallback`.
inline int intOption(const QStringList& args, const char* name, int fallback)
{
    const qsizetype i = args.indexOf(QLatin1String(name));
    return i > 0 && i + 1 < args.size() ? args[i + 1].toInt() : fallback;
}

// "ROW <key> <median> <min> <max> <count>": one figure of the table.
inline void printRow(const char* key, const Summary& s)
{
    std::printf("ROW\t%s\t%.4f\t%.4f\t%.4f\t%d\n", key, s.median, s.min, s.max, s.count);
    std::fflush(stdout);
}

// The offscreen platform unless the caller chose one: these benchmarks need no display.
inline void preferOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
}

} // namespace bench
