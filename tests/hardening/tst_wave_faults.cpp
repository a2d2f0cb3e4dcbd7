// The sound path under bad wave files: the game starts and ends through its real multimedia
// command interpreter with "start.wav" empty, cut, huge, of another format, a directory or a pipe.
#include "game/form1.h"
#include "runtime/mci_interpreter.h"
#include "runtime/waveplayer.h"

#include "../support/fakes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <memory>
#include <sys/stat.h>

namespace {

QByteArray le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A wave file of `dataBytes` samples in the given format; `declared` overrides the data size.
QByteArray wave(quint16 tag, quint16 channels, quint32 rate, quint16 bits, qsizetype dataBytes,
                qint64 declared = -1)
{
    const quint16 align = quint16(channels * bits / 8);
    const QByteArray fmt = QByteArray("fmt ") + le32(16) + le16(tag) + le16(channels) + le32(rate)
        + le32(rate * align) + le16(align) + le16(bits);
    const quint32 size = quint32(declared < 0 ? dataBytes : declared);
    const QByteArray data = QByteArray("data") + le32(size) + QByteArray(dataBytes, '\x40');
    return QByteArray("RIFF") + le32(quint32(4 + fmt.size() + 8 + size)) + "WAVE" + fmt + data;
}

bool writeFile(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// An audio output that plays nothing and counts what it was given.
struct OutputLog {
    int loads = 0;
    int starts = 0;
    int lastFrames = 0;
};

class CountingPlayer final : public WavePlayer {
public:
    explicit CountingPlayer(OutputLog& log) : log_(log) {}
    bool start() override
    {
        ++log_.starts;
        return true;
    }
    void stop() override {}

private:
    OutputLog& log_;
};

class CountingOutput final : public WaveOutput {
public:
    explicit CountingOutput(OutputLog& log) : log_(log) {}
    unsigned deviceCount() override { return 1; }
    std::unique_ptr<WavePlayer> load(const WaveData& wave) override
    {
        ++log_.loads;
        log_.lastFrames = int(wave.frames());
        return std::make_unique<CountingPlayer>(log_);
    }

private:
    OutputLog& log_;
};

const QString kPlayWaveError = QStringLiteral("msg:|none|PlayWave Error!");

} // namespace

class TstWaveFaults : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void badStartCue_data();
    void badStartCue();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString home_;
};

void TstWaveFaults::init()
{
    home_ = QDir::currentPath();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(QDir::setCurrent(dir_->path()));
}

void TstWaveFaults::cleanup()
{
    QDir::setCurrent(home_);
    dir_.reset();
}

void TstWaveFaults::badStartCue_data()
{
    QTest::addColumn<QString>("what");
    // Each: the player sees "PlayWave Error!" once (no title of its own), closes it, and the game
    // starts and plays on; the exit cue, a good file, plays at the end.
    QTest::newRow("missing") << "missing";
    QTest::newRow("empty") << "empty";
    QTest::newRow("header only") << "header";
    QTest::newRow("cut short of its data") << "cut";
    QTest::newRow("50 MB of samples") << "huge";
    QTest::newRow("a size field near 4 GB") << "huge size field";
    QTest::newRow("an MP3 file") << "mp3";
    QTest::newRow("an Ogg file") << "ogg";
    QTest::newRow("float samples") << "float";
    QTest::newRow("ADPCM") << "adpcm";
    QTest::newRow("24-bit samples") << "24bit";
    QTest::newRow("six channels") << "6ch";
    QTest::newRow("rate 0") << "rate0";
    QTest::newRow("text") << "text";
    QTest::newRow("a directory") << "dir";
    QTest::newRow("a named pipe") << "fifo";
    QTest::newRow("a file every read of which fails") << "read error";
}

void TstWaveFaults::badStartCue()
{
    // A start cue that cannot be played shows "PlayWave Error!" once, sends nothing to the
    // output, and the game starts all the same; the exit cue of a good file then plays.
    QFETCH(QString, what);
    const QString start = QStringLiteral("start.wav");
    const QByteArray good = wave(1, 1, 22050, 16, 2205 * 2);
    QVERIFY(writeFile(QStringLiteral("exit.wav"), good));
    if (what == u"empty") {
        QVERIFY(writeFile(start, {}));
    } else if (what == u"header") {
        QVERIFY(writeFile(start, good.left(12)));
    } else if (what == u"cut") {
        QVERIFY(writeFile(start, good.left(good.size() / 2)));
    } else if (what == u"huge") {
        // A well-formed file far beyond anything a cue needs; sparse, so it costs no disk.
        const qint64 bytes = 50LL * 1024 * 1024;
        QVERIFY(writeFile(start, wave(1, 2, 44100, 16, 0, bytes)));
        QVERIFY(QFile::resize(start, bytes + 44));
    } else if (what == u"huge size field") {
        QVERIFY(writeFile(start, wave(1, 1, 22050, 16, 100, 0xFFFFFFF0u)));
    } else if (what == u"mp3") {
        QVERIFY(writeFile(start, QByteArray("ID3\x04\0\0\0\0\0\0\xFF\xFB\x90\x64", 14) + QByteArray(400, '\x55')));
    } else if (what == u"ogg") {
        QVERIFY(writeFile(start, QByteArray("OggS\0\x02", 6) + QByteArray(400, '\x01')));
    } else if (what == u"float") {
        QVERIFY(writeFile(start, wave(3, 1, 22050, 32, 400)));
    } else if (what == u"adpcm") {
        QVERIFY(writeFile(start, wave(2, 1, 22050, 4, 400)));
    } else if (what == u"24bit") {
        QVERIFY(writeFile(start, wave(1, 1, 22050, 24, 300)));
    } else if (what == u"6ch") {
        QVERIFY(writeFile(start, wave(1, 6, 22050, 16, 1200)));
    } else if (what == u"rate0") {
        QVERIFY(writeFile(start, wave(1, 1, 0, 16, 400)));
    } else if (what == u"text") {
        QVERIFY(writeFile(start, "RIFF? no, a note about the game\n"));
    } else if (what == u"dir") {
        QVERIFY(QDir().mkdir(start));
    } else if (what == u"fifo") {
        QVERIFY(mkfifo(QFile::encodeName(start).constData(), 0644) == 0);
    } else if (what == u"read error") {
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), start));
    }

    CallLog log;
    FakeDialogs dialogs(log);
    OutputLog output;
    MciInterpreter mci(std::make_unique<CountingOutput>(output));
    FixedClock clock;
    {
        Form1 form(dialogs, mci, clock);
        log.clear();
        form.cmdStart_Click();
        QCOMPARE(log.matching(QStringLiteral("msg:")), QStringList{kPlayWaveError});
        QCOMPARE(output.loads, 0);
        QCOMPARE(output.starts, 0);
        QVERIFY(!mci.isOpen(QStringLiteral("sound")));
        QVERIFY(form.state().bPlaying);
        QVERIFY(form.Timer1->isActive());

        // The game goes on: a tick, then giving up plays the exit cue.
        form.Timer1_Timer();
        form.cmdHint_Click();
        QVERIFY(!form.state().bPlaying);
        QCOMPARE(log.matching(QStringLiteral("msg:|")), QStringList{kPlayWaveError});
        QCOMPARE(output.loads, 1);
        QCOMPARE(output.starts, 1);
        QCOMPARE(output.lastFrames, 2205);
        form.close();
    }
    // Closing the window stopped and closed every sound.
    QVERIFY(!mci.isOpen(QStringLiteral("sound")));
}

QTEST_MAIN(TstWaveFaults)
#include "tst_wave_faults.moc"
