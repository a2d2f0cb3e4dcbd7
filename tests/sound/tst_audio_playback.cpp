// Real playback: the game's wave files played into a PulseAudio null sink, checked on its monitor.
#include "runtime/mci.h"
#include "runtime/wavefile.h"

#include "../support/monitor_samples.h"
#include "../support/null_sink_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

class TestAudioPlayback : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void startCueArrivesWhole();
    void newCueCutsOffTheOldOne();

private:
    // Fails under CI, where the server must start; skips elsewhere.
    void unavailable(const QString& why);
    bool runPactl(const QStringList& args);
    // Plays `commands` through the system interpreter while the monitor records; returns the
    // recording as 16-bit mono 22050 Hz samples.
    std::vector<qint16> record(const std::function<void(Mci&)>& commands, int recordMs);

    QTemporaryDir dir_;
    QString socket_;
    QString pactl_;
    QString parec_;
    std::unique_ptr<QProcess> server_;
};

void TestAudioPlayback::unavailable(const QString& why)
{
    const QString text = QStringLiteral("no sound server for the audio test: ") + why;
    if (qEnvironmentVariable("CI") == QLatin1String("true"))
        QTest::qFail(qPrintable(text), __FILE__, __LINE__);
    else
        QTest::qSkip(qPrintable(text), __FILE__, __LINE__);
}

bool TestAudioPlayback::runPactl(const QStringList& args)
{
    QProcess p;
    p.start(pactl_, args);
    return p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void TestAudioPlayback::initTestCase()
{
    const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    pactl_ = QStandardPaths::findExecutable(QStringLiteral("pactl"));
    parec_ = QStandardPaths::findExecutable(QStringLiteral("parec"));
    if (pulseaudio.isEmpty() || pactl_.isEmpty() || parec_.isEmpty()) {
        unavailable(QStringLiteral("pulseaudio, pactl or parec is not installed"));
        return;
    }
    QVERIFY(dir_.isValid());
    QVERIFY(QFile::exists(QStringLiteral("start.wav"))); // the run directory is the test's

    // A server of our own, so that the test neither meets a desktop's server nor leaves one.
    socket_ = dir_.filePath(QStringLiteral("pulse.sock"));
    server_ = std::make_unique<QProcess>();
    if (!startNullSinkServer(*server_, pulseaudio, dir_.path(), socket_)) {
        unavailable(QStringLiteral("pulseaudio did not start: ") + server_->errorString());
        return;
    }

    // Every client from here on, Qt's own included, talks to this server only.
    qputenv("PULSE_SERVER", ("unix:" + socket_).toLocal8Bit());
    bool up = false;
    for (int i = 0; i < 100 && !up && server_->state() == QProcess::Running; ++i) {
        up = QFile::exists(socket_) && runPactl({QStringLiteral("info")});
        if (!up)
            QTest::qWait(100);
    }
    if (!up) {
        QFile log(dir_.filePath(QStringLiteral("server.log")));
        log.open(QIODevice::ReadOnly);
        unavailable(QStringLiteral("pulseaudio did not come up: ")
                    + QString::fromLocal8Bit(log.readAll()));
        return;
    }
}

void TestAudioPlayback::cleanupTestCase()
{
    if (!server_ || server_->state() == QProcess::NotRunning)
        return;
    server_->terminate();
    if (!server_->waitForFinished(5000)) {
        server_->kill();
        server_->waitForFinished(2000);
    }
}

std::vector<qint16> TestAudioPlayback::record(const std::function<void(Mci&)>& commands,
                                              int recordMs)
{
    const QString file = dir_.filePath(QStringLiteral("monitor.raw"));
    QFile::remove(file);
    auto* parec = new QProcess(this);
#ifdef __linux__
    parec->setChildProcessModifier(dieWithParent);
#endif
    parec->setStandardOutputFile(file);
    parec->start(parec_, {QStringLiteral("-d"), QStringLiteral("test_null.monitor"),
                          QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                          QStringLiteral("--rate=22050"), QStringLiteral("--channels=1"),
                          QStringLiteral("--latency-msec=20")});
    // Recording has begun once silence from the monitor reaches the file; a fresh reader may
    // wait a second for its first block.
    for (int i = 0; i < 100 && QFileInfo(file).size() == 0; ++i)
        QTest::qWait(50);
    {
        const std::unique_ptr<Mci> mci = createSystemMci();
        commands(*mci);
        QTest::qWait(recordMs);
    }
    QTest::qWait(200);
    parec->terminate();
    parec->waitForFinished(3000);
    delete parec;

    QFile raw(file);
    if (!raw.open(QIODevice::ReadOnly))
        return {};
    return toSamples(raw.readAll());
}

namespace {
unsigned long send(Mci& mci, const char* command)
{
    char reply[129] = {};
    return mci.mciSendString(command, reply, 128, nullptr);
}
} // namespace

void TestAudioPlayback::startCueArrivesWhole()
{
    // "start.wav" opened and played through the system's commands arrives at the sink whole.
    const WaveReadResult wave = readWaveFile(QStringLiteral("start.wav"));
    QCOMPARE(wave.error, WaveError::None);
    QCOMPARE(wave.wave.sampleRate, 22050);
    QVERIFY(!QMediaDevices::audioOutputs().isEmpty());

    unsigned devices = 0;
    unsigned long opened = 1, played = 1;
    const std::vector<qint16> heard = record(
        [&](Mci& mci) {
            devices = mci.waveOutGetNumDevs();
            opened = send(mci, "open waveaudio!start.wav alias sound");
            played = send(mci, "play sound");
        },
        int(wave.wave.durationMs()) + 800);
    QVERIFY(devices > 0);
    QCOMPARE(opened, 0ul);
    QCOMPARE(played, 0ul);

    const std::vector<qint16> original = toSamples(wave.wave.samples);
    const Span want = soundSpan(original);
    const Span got = soundSpan(heard);
    // A stream's first few milliseconds may reach the monitor shifted, so the file is matched
    // from 50 ms on.
    const double correlation =
        bestCorrelation(original, want.first + 22050 / 20, heard, got.first - want.first, 22050 / 10);
    qInfo("recorded %lld samples; sound from %lld for %lld samples (%.3f s), file's sound %lld "
          "samples (%.3f s); correlation %.3f",
          qint64(heard.size()), got.first, got.length(), got.length() / 22050.0, want.length(),
          want.length() / 22050.0, correlation);
    QVERIFY2(got.length() > 0, "the sink's monitor heard nothing");
    QVERIFY2(std::abs(got.length() - want.length()) < 22050 / 20,
             qPrintable(QStringLiteral("heard %1 samples of sound, the file has %2")
                            .arg(got.length())
                            .arg(want.length())));
    QVERIFY2(correlation > 0.95, qPrintable(QStringLiteral("correlation %1").arg(correlation)));
}

void TestAudioPlayback::newCueCutsOffTheOldOne()
{
    // Stopping and closing a cue that is still playing silences it at once; the next plays.
    const WaveReadResult exitWave = readWaveFile(QStringLiteral("exit.wav"));
    const WaveReadResult guessWave = readWaveFile(QStringLiteral("guess.wav"));
    QCOMPARE(exitWave.error, WaveError::None);
    QCOMPARE(guessWave.error, WaveError::None);
    constexpr int kPlayedMs = 250;

    const std::vector<qint16> heard = record(
        [&](Mci& mci) {
            send(mci, "open waveaudio!exit.wav alias sound");
            send(mci, "play sound");
            QTest::qWait(kPlayedMs);
            send(mci, "stop sound");
            send(mci, "close sound");
            QCOMPARE(send(mci, "open waveaudio!guess.wav alias sound"), 0ul);
            QCOMPARE(send(mci, "play sound"), 0ul);
        },
        int(exitWave.wave.durationMs()) + 500);

    const Span got = soundSpan(heard);
    const qint64 fullExit = soundSpan(toSamples(exitWave.wave.samples)).length();
    const std::vector<qint16> guess = toSamples(guessWave.wave.samples);
    // The guess cue ends the recording: matched against its end, from 20 ms into it.
    const double guessCorrelation =
        bestCorrelation(guess, 441, heard, got.last - soundSpan(guess).last, 441);
    qInfo("heard sound for %lld samples (%.3f s); the whole exit cue is %lld samples (%.3f s); "
          "the guess cue at the end correlates %.3f",
          got.length(), got.length() / 22050.0, fullExit, fullExit / 22050.0, guessCorrelation);
    QVERIFY2(got.length() > 0, "the sink's monitor heard nothing");
    // The exit cue's 250 ms, the guess cue's 90 ms and some slack for the event loop; far
    // short of the exit cue's whole length.
    QVERIFY2(got.length() < fullExit * 3 / 4,
             qPrintable(QStringLiteral("heard %1 samples").arg(got.length())));
    QVERIFY2(guessCorrelation > 0.95,
             qPrintable(QStringLiteral("correlation %1").arg(guessCorrelation)));
}

QTEST_GUILESS_MAIN(TestAudioPlayback)
#include "tst_audio_playback.moc"
