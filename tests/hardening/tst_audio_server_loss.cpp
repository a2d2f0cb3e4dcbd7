// The sound path when the sound server goes away in the middle of a cue: a PulseAudio server with
// a null sink, started by the test, is killed while the game's real multimedia commands play.
#include "runtime/mci.h"
#include "sound/sound.h"

#include "../support/fakes.h"
#include "../support/null_sink_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <cmath>
#include <memory>

namespace {

// A mono 16-bit sine of `ms` milliseconds at 22050 Hz.
QByteArray sineWave(int ms)
{
    const int frames = 22050 * ms / 1000;
    QByteArray samples(frames * 2, '\0');
    for (int i = 0; i < frames; ++i)
        qToLittleEndian(qint16(8000 * std::sin(i * 2 * M_PI * 440 / 22050)), samples.data() + 2 * i);
    QByteArray h("RIFF");
    const auto u32 = [](quint32 v) { QByteArray b(4, '\0'); qToLittleEndian(v, b.data()); return b; };
    const auto u16 = [](quint16 v) { QByteArray b(2, '\0'); qToLittleEndian(v, b.data()); return b; };
    h += u32(quint32(36 + samples.size())) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1)
        + u32(22050) + u32(44100) + u16(2) + u16(16) + "data" + u32(quint32(samples.size()));
    return h + samples;
}

const QString kPlayWaveError = QStringLiteral("msg:|none|PlayWave Error!");

} // namespace

class TstAudioServerLoss : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void serverKilledMidCue();

private:
    bool startServer();
    void killServer();
    bool pactl(const QStringList& args, QByteArray* out = nullptr);
    // How many streams play into the server now; -1 when it does not answer.
    int streams();
    // Runs the event loop for `ms` and counts the ticks of a 20 ms timer, which stop when
    // something holds up the loop.
    int ticksDuring(int ms);

    QTemporaryDir dir_;
    QString home_;
    QString socket_;
    QString pulseaudio_;
    QString pactl_;
    std::unique_ptr<QProcess> server_;
};

void TstAudioServerLoss::initTestCase()
{
    pulseaudio_ = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    pactl_ = QStandardPaths::findExecutable(QStringLiteral("pactl"));
    if (pulseaudio_.isEmpty() || pactl_.isEmpty()) {
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            QFAIL("pulseaudio or pactl is not installed");
        QSKIP("pulseaudio or pactl is not installed: no sound server to take away");
    }
    QVERIFY(dir_.isValid());
    home_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_.path()));
    socket_ = dir_.filePath(QStringLiteral("pulse.sock"));
    // Every client of this process, Qt's own included, talks to this server only.
    qputenv("PULSE_SERVER", ("unix:" + socket_).toLocal8Bit());

    QFile f(QStringLiteral("long.wav"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(sineWave(4000));
    f.close();
    QFile g(QStringLiteral("guess.wav"));
    QVERIFY(g.open(QIODevice::WriteOnly));
    g.write(sineWave(300));
}

void TstAudioServerLoss::cleanupTestCase()
{
    killServer();
    QDir::setCurrent(home_);
}

bool TstAudioServerLoss::pactl(const QStringList& args, QByteArray* out)
{
    QProcess p;
    p.start(pactl_, args);
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    if (out)
        *out = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

int TstAudioServerLoss::streams()
{
    QByteArray out;
    if (!pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")}, &out))
        return -1;
    return int(out.count('\n'));
}

bool TstAudioServerLoss::startServer()
{
    QFile::remove(socket_);
    server_ = std::make_unique<QProcess>();
    if (!startNullSinkServer(*server_, pulseaudio_, dir_.path(), socket_))
        return false;
    for (int i = 0; i < 100 && server_->state() == QProcess::Running; ++i) {
        if (QFile::exists(socket_) && pactl({QStringLiteral("info")}))
            return true;
        QTest::qWait(100);
    }
    return false;
}

void TstAudioServerLoss::killServer()
{
    if (!server_ || server_->state() == QProcess::NotRunning)
        return;
    server_->kill();
    server_->waitForFinished(5000);
}

int TstAudioServerLoss::ticksDuring(int ms)
{
    int ticks = 0;
    QTimer t;
    t.setInterval(20);
    QObject::connect(&t, &QTimer::timeout, [&] { ++ticks; });
    t.start();
    QTest::qWait(ms);
    return ticks;
}

void TstAudioServerLoss::serverKilledMidCue()
{
    // The sound server killed while a cue plays: the player hears the cue stop and sees nothing;
    // the game's event loop runs on, later cues fail quietly (at most the one "PlayWave Error!"
    // a cue may show), closing the sounds works, and once a server is back the cues play again
    // and leave no stream behind.
    if (!startServer()) {
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            QFAIL("pulseaudio did not come up");
        QSKIP("pulseaudio did not come up here");
    }
    CallLog log;
    FakeDialogs dialogs(log);
    std::unique_ptr<Mci> mci = createSystemMci();
    Sound sound(*mci, dialogs);
    for (int i = 0; i < 50 && !sound.HasWaveDevice(); ++i)
        QTest::qWait(100);
    QVERIFY(sound.HasWaveDevice());

    // Three rounds, the server killed at a different moment of the cue each time.
    const int killAfterMs[] = {300, 40, 1200};
    for (const int killAfter : killAfterMs) {
        log.clear();
        sound.PlayWave(QStringLiteral("long.wav"));
        QCOMPARE(log.matching(QStringLiteral("msg:")), QStringList());
        int playing = 0;
        for (int i = 0; i < 30 && (playing = streams()) < 1; ++i)
            QTest::qWait(100);
        QVERIFY2(playing >= 1, "the long cue never reached the server");
        QTest::qWait(killAfter);

        killServer();
        QVERIFY(ticksDuring(1000) > 10);

        constexpr int kLaterCues = 4;
        for (int i = 0; i < kLaterCues; ++i) {
            sound.PlayWave(QStringLiteral("guess.wav"));
            QVERIFY(ticksDuring(300) > 4);
        }
        const QStringList messages = log.matching(QStringLiteral("msg:"));
        qInfo("killed %d ms into the cue: %u wave devices left, %lld messages for %d later cues",
              killAfter, mci->waveOutGetNumDevs(), qint64(messages.size()), kLaterCues);
        QVERIFY(messages.size() <= kLaterCues);
        for (const QString& m : messages)
            QCOMPARE(m, kPlayWaveError);
        sound.StopAllSound();

        // A server again on the same socket: the next cues reach it.
        QVERIFY(startServer());
        bool playsAgain = false;
        for (int i = 0; i < 20 && !playsAgain; ++i) {
            sound.PlayWave(QStringLiteral("guess.wav"));
            QTest::qWait(150);
            playsAgain = streams() >= 1;
        }
        QVERIFY2(playsAgain, "no cue reached the new server");
        sound.StopAllSound();
    }

    // Cues cut off one after the other as fast as lines can be completed leave no stream
    // behind once the sounds are closed, and show nothing.
    log.clear();
    for (int i = 0; i < 50; ++i) {
        sound.PlayWave(i % 2 ? QStringLiteral("guess.wav") : QStringLiteral("long.wav"));
        QTest::qWait(10);
    }
    sound.StopAllSound();
    int left = -1;
    for (int i = 0; i < 30 && (left = streams()) != 0; ++i)
        QTest::qWait(100);
    QCOMPARE(left, 0);
    QCOMPARE(log.matching(QStringLiteral("msg:")), QStringList());
    mci.reset(); // the game ends with the interpreter
    QVERIFY(ticksDuring(200) > 2);
}

QTEST_GUILESS_MAIN(TstAudioServerLoss)
#include "tst_audio_server_loss.moc"
