// How long a cue takes from PlayWave to its first samples handed to the sound server: the
// game's sound module over the real command interpreter and QAudioSink, timed to the first
// pa_stream_write of Qt's PulseAudio back end, which this program intercepts. The floor is a
// bare QAudioSink started on the same samples, timed the same way; and the same sink in push
// mode with its first block written at once. Needs a sound server
// (PULSE_SERVER); scripts/bench.sh starts one with a null sink.
//
//   bench_cue --dir RUNDIR [--repeats N]
#include "bench/support/stats.h"
#include "runtime/mci.h"
#include "runtime/wavefile.h"
#include "sound/sound.h"
#include "tests/support/fakes.h"

#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMediaDevices>

#include <dlfcn.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

std::atomic<qint64> firstWriteNs{0};
std::atomic<qint64> streamConnectNs{0};
QElapsedTimer clockNs;

} // namespace

// Qt's PulseAudio back end hands every block of samples to the server through these; ours are
// found first, note the time, and pass the call on.
extern "C" int pa_stream_write(void* stream, const void* data, size_t bytes, void (*freeCb)(void*),
                               int64_t offset, int seek)
{
    using Fn = int (*)(void*, const void*, size_t, void (*)(void*), int64_t, int);
    static const auto real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "pa_stream_write"));
    qint64 zero = 0;
    if (bytes > 0)
        firstWriteNs.compare_exchange_strong(zero, clockNs.nsecsElapsed());
    return real(stream, data, bytes, freeCb, offset, seek);
}

extern "C" int pa_stream_connect_playback(void* stream, const char* dev, const void* attr,
                                          int flags, const void* volume, void* syncStream)
{
    using Fn = int (*)(void*, const char*, const void*, int, const void*, void*);
    static const auto real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "pa_stream_connect_playback"));
    qint64 zero = 0;
    streamConnectNs.compare_exchange_strong(zero, clockNs.nsecsElapsed());
    return real(stream, dev, attr, flags, volume, syncStream);
}

namespace {

// Runs the event loop until the first samples went out; the time from `start`, in ms, or -1.
double waitForFirstWrite(qint64 start)
{
    QElapsedTimer limit;
    limit.start();
    while (firstWriteNs.load() == 0 && limit.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const qint64 at = firstWriteNs.load();
    return at ? (at - start) / 1e6 : -1;
}

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void reset()
{
    firstWriteNs = 0;
    streamConnectNs = 0;
}

} // namespace

int main(int argc, char* argv[])
{
    clockNs.start();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int repeats = bench::intOption(args, "--repeats", 20);
    const qsizetype d = args.indexOf(QStringLiteral("--dir"));
    if (d > 0 && d + 1 < args.size())
        QDir::setCurrent(args[d + 1]);
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
        std::fprintf(stderr, "bench_cue: no PULSE_SERVER: no sound server to play to\n");
        return 2;
    }

    CallLog log;
    FakeDialogs dialogs(log);
    const auto mci = createSystemMci();
    Sound sound(*mci, dialogs);
    if (!sound.HasWaveDevice()) {
        std::fprintf(stderr, "bench_cue: the sound server offers no audio output\n");
        return 2;
    }

    // The game's cue, through the interpreter: the first one pays for the connection.
    const QStringList cues = {QStringLiteral("start.wav"), QStringLiteral("guess.wav"),
                              QStringLiteral("timeup.wav"), QStringLiteral("exit.wav")};
    std::vector<double> ours, call, connect;
    double first = -1;
    for (int i = 0; i <= repeats; ++i) {
        reset();
        const qint64 start = clockNs.nsecsElapsed();
        sound.PlayWave(cues[i % cues.size()]);
        const double returned = (clockNs.nsecsElapsed() - start) / 1e6;
        const double ms = waitForFirstWrite(start);
        if (ms < 0 || !log.matching(QStringLiteral("msg:")).isEmpty()) {
            std::fprintf(stderr, "bench_cue: %s played no samples\n",
                         qPrintable(cues[i % cues.size()]));
            return 1;
        }
        if (i == 0) {
            first = ms;
        } else {
            ours.push_back(ms);
            call.push_back(returned);
            if (streamConnectNs.load())
                connect.push_back((streamConnectNs.load() - start) / 1e6);
        }
        settle(120); // part of the cue plays; the next cue cuts it off, as in a game
    }
    sound.StopAllSound();

    // The floor: a bare sink on the same device and samples.
    const WaveReadResult wave = readWaveFile(QStringLiteral("guess.wav"));
    if (wave.error != WaveError::None) {
        std::fprintf(stderr, "bench_cue: cannot read guess.wav\n");
        return 1;
    }
    QAudioFormat format;
    format.setSampleRate(wave.wave.sampleRate);
    format.setChannelCount(wave.wave.channels);
    format.setSampleFormat(wave.wave.bitsPerSample == 8 ? QAudioFormat::UInt8
                                                        : QAudioFormat::Int16);
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    QByteArray samples = wave.wave.samples;
    std::vector<double> floor;
    for (int i = 0; i < repeats; ++i) {
        QBuffer buffer(&samples);
        buffer.open(QIODevice::ReadOnly);
        QAudioSink sink(device, format);
        reset();
        const qint64 start = clockNs.nsecsElapsed();
        sink.start(&buffer);
        const double ms = waitForFirstWrite(start);
        if (ms >= 0)
            floor.push_back(ms);
        settle(120);
        sink.stop();
    }

    // The same sink in push mode, the first block written at once: what pull mode's first wait
    // costs.
    std::vector<double> push;
    for (int i = 0; i < repeats; ++i) {
        QAudioSink sink(device, format);
        reset();
        const qint64 start = clockNs.nsecsElapsed();
        QIODevice* io = sink.start();
        if (io)
            io->write(samples.constData(), std::min<qsizetype>(sink.bytesFree(), samples.size()));
        const double ms = waitForFirstWrite(start);
        if (ms >= 0)
            push.push_back(ms);
        settle(120);
        sink.stop();
    }

    std::printf("NOTE\tbare QAudioSink, pull mode; null sink; first cue %.1f ms\n", first);
    bench::printRow("cue", bench::summarise(ours));
    bench::printRow("cue_floor", bench::summarise(floor));
    bench::printRow("cue_push", bench::summarise(push));
    bench::printRow("cue_first", bench::summarise({first}));
    bench::printRow("cue_call", bench::summarise(call));
    bench::printRow("cue_connect", bench::summarise(connect));
    return 0;
}
