// Tests of the audio module as the program meets it: found beside the program, loaded only on the
// first question about sound, and a missing or foreign module leaving the game silent.
#include "../support/fakes.h"

#include "game/form1.h"
#include "runtime/mci.h"
#include "runtime/waveplayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The libraries this process has mapped, one path a line.
QString mappedFiles()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(maps.readAll());
}

bool mapped(const QString& name)
{
    return mappedFiles().contains(name);
}

// A library this process has loaded for sure, that is no audio module of ours.
QString loadedQtCore()
{
    static const QRegularExpression path(QStringLiteral("(/\\S*libQt6Core\\.so[.0-9]*)"));
    return path.match(mappedFiles()).captured(1);
}

int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task"))
                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                   .size());
}

WaveData shortCue()
{
    WaveData wave;
    wave.channels = 1;
    wave.sampleRate = 22050;
    wave.bitsPerSample = 16;
    wave.samples = QByteArray(2205 * 2, '\0');
    return wave;
}

} // namespace

class TstAudioModule : public QObject {
    Q_OBJECT
private slots:
    void firstPaintLoadsNoSoundAndStartsNoThread();
    void moduleLoadsOnFirstQuestion();
    void unusableModuleMeansNoDevice_data();
    void unusableModuleMeansNoDevice();
};

void TstAudioModule::firstPaintLoadsNoSoundAndStartsNoThread()
{
    // The window built on the real multimedia commands, shown and painted as at start-up: Qt
    // Multimedia stays unloaded, and painting the board starts no thread.
    QVERIFY2(!mapped(QStringLiteral("libQt6Multimedia")), "linked into the program itself");
    CallLog log;
    FakeDialogs dialogs(log);
    FixedClock clock;
    const std::unique_ptr<Mci> mci = createSystemMci();
    const int before = threadCount();
    Form1 form(dialogs, *mci, clock);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QImage shown = form.grab().toImage();
    QVERIFY(!shown.isNull());
    QCoreApplication::processEvents();
    QCOMPARE(threadCount(), before);
    QVERIFY(!mapped(QStringLiteral("libQt6Multimedia")));
    QVERIFY(!mapped(QStringLiteral(TOVRASK_AUDIO_MODULE)));
}

void TstAudioModule::moduleLoadsOnFirstQuestion()
{
    // The module beside the program is loaded by the first question about sound, not before,
    // and with it Qt Multimedia.
    const std::unique_ptr<WaveOutput> output = createQtWaveOutput();
    QVERIFY(!mapped(QStringLiteral(TOVRASK_AUDIO_MODULE)));
    QVERIFY(!mapped(QStringLiteral("libQt6Multimedia")));
    output->deviceCount();
    QVERIFY(mapped(QCoreApplication::applicationDirPath() + QStringLiteral("/" TOVRASK_AUDIO_MODULE)));
    QVERIFY(mapped(QStringLiteral("libQt6Multimedia")));
}

void TstAudioModule::unusableModuleMeansNoDevice_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("not a library") << "text";
    QTest::newRow("a library without the entry") << "foreign";
}

void TstAudioModule::unusableModuleMeansNoDevice()
{
    // A module that is missing, or is not ours, leaves the game without a wave device (no cue
    // plays, nothing is shown), with one warning on the console, and nothing crashes.
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = dir.filePath(QStringLiteral("module.so"));
    if (kind == QLatin1String("text")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a library\n");
    } else if (kind == QLatin1String("foreign")) {
        path = loadedQtCore();
        QVERIFY(!path.isEmpty());
    }
    const std::unique_ptr<WaveOutput> output = createModuleWaveOutput(path);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Tovrask: no sound")));
    QCOMPARE(output->deviceCount(), 0u);
    // Asked again, it does not try again nor warn again.
    QCOMPARE(output->deviceCount(), 0u);
    QVERIFY(!output->load(shortCue()));
}

QTEST_MAIN(TstAudioModule)
#include "tst_audio_module.moc"
