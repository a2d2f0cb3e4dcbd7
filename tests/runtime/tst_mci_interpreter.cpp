// The multimedia command interpreter: each command string's answer and its effect on the players.
#include "runtime/mci_interpreter.h"

#include "wavebytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Records what the interpreter asks of the audio output, in order.
struct OutputLog {
    // Shared by reference between the output and its players, and written to even by a player's
    // destructor, so a log must be declared before the interpreter that uses it and outlive it.
    QStringList events;
    bool refuseFormat = false;
    bool refuseStart = false;
    unsigned devices = 1;
};

// Stands in for a real player: it plays nothing and only logs its calls under the name given by
// the output.
class RecordingPlayer final : public WavePlayer {
public:
    RecordingPlayer(OutputLog& log, QString name) : log_(log), name_(std::move(name)) {}
    // Logging the destruction lets a test see the moment when the interpreter gives up a player.
    ~RecordingPlayer() override { log_.events << QStringLiteral("free ") + name_; }
    bool start() override
    {
        log_.events << QStringLiteral("start ") + name_;
        // The attempt is logged first, so a refused start still leaves its event.
        return !log_.refuseStart;
    }
    void stop() override { log_.events << QStringLiteral("stop ") + name_; }

private:
    OutputLog& log_;
    QString name_;
};

class RecordingOutput final : public WaveOutput {
public:
    explicit RecordingOutput(OutputLog& log) : log_(log) {}
    unsigned deviceCount() override { return log_.devices; }
    std::unique_ptr<WavePlayer> load(const WaveData& wave) override
    {
        // Players are named by their length in frames, which tells the test files apart.
        const QString name = QString::number(wave.frames());
        // The text that the tests compare whole: a 100-frame file of 16-bit mono at 22050 Hz gives
        // "load 100 22050Hz 16bit 1ch".
        log_.events << QStringLiteral("load %1 %2Hz %3bit %4ch")
                           .arg(name)
                           .arg(wave.sampleRate)
                           .arg(wave.bitsPerSample)
                           .arg(wave.channels);
        // A refusal comes after the event and creates no player, so the log then holds a "load"
        // with no matching "free".
        if (log_.refuseFormat)
            return nullptr;
        return std::make_unique<RecordingPlayer>(log_, name);
    }

private:
    OutputLog& log_;
};

// Sends one command and hands back only its error number; the reply text is dropped. The converted
// bytes are a temporary that lives until the call has returned, so the pointer stays valid
// throughout it.
unsigned long send(Mci& mci, const QString& command)
{
    char reply[129];
    return mci.mciSendString(command.toLocal8Bit().constData(), reply, 128, nullptr);
}

} // namespace

class TestMciInterpreter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void results_data();
    void results();
    void cueLifecycle();
    void outputRefusals();
    void replyIsEmptyText();

private:
    // Deleted together with the test object, which is after cleanupTestCase has run.
    QTemporaryDir dir_;
    QString oldCurrent_;
};

void TestMciInterpreter::initTestCase()
{
    // The files are found by bare name in the current directory, as the game names them.
    QVERIFY(dir_.isValid());
    // Must be read before the next line changes it, or cleanupTestCase would have nothing to go
    // back to.
    oldCurrent_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_.path()));
    // The file is flushed and closed when f goes out of scope, so its whole content is on disk
    // before a test opens it.
    const auto write = [](const char* name, const QByteArray& bytes) {
        QFile f(QString::fromLatin1(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // The frame counts differ on purpose of the log: 100 and 20 become the player names by which
    // cueLifecycle tells the two cues apart.
    write("start.wav", wavebytes::goodWave(100));
    write("guess.wav", wavebytes::goodWave(20));
    write("Mixed.WAV", wavebytes::goodWave(30));
    write("text.wav", "not a wave");
    // 100 frames of 16-bit mono need 200 bytes for the samples alone, so 60 bytes cannot hold what
    // the headers announce.
    write("cut.wav", wavebytes::goodWave(100).left(60));
    QVERIFY(QDir().mkdir(QStringLiteral("folder.wav")));
}

void TestMciInterpreter::cleanupTestCase()
{
    // Leaves the temporary directory before dir_ removes it, so the process does not end up in a
    // directory that is gone.
    QDir::setCurrent(oldCurrent_);
}

void TestMciInterpreter::results_data()
{
    QTest::addColumn<QStringList>("before"); // sent first, each must succeed
    QTest::addColumn<QString>("command");
    // QFETCH needs exactly the type of the column, so the unsigned long error numbers are widened
    // to qulonglong here, in the row helper and in the final comparison.
    QTest::addColumn<qulonglong>("result");

    const QStringList none;
    const QStringList opened{QStringLiteral("open waveaudio!start.wav alias sound")};
    const auto row = [](const char* name, const QStringList& before, const char* command,
                        unsigned long result) {
        QTest::newRow(name) << before << QString::fromLatin1(command) << qulonglong(result);
    };

    row("open", none, "open waveaudio!start.wav alias sound", mcierr::kNone);
    // Command, device type and keyword match in any case, but the file name stays as it is on
    // disk, because file systems may tell cases apart.
    row("keywords in any case", none, "OPEN WaveAudio!start.wav ALIAS Sound", mcierr::kNone);
    row("extra blanks", none, "  open   waveaudio!start.wav \t alias  sound ", mcierr::kNone);
    row("without an alias", none, "open waveaudio!start.wav", mcierr::kNone);
    // Lowering the case of the whole command would look for mixed.wav, which a case-sensitive file
    // system does not find.
    row("file name case kept", none, "open waveaudio!Mixed.WAV alias sound", mcierr::kNone);
    row("file not found", none, "open waveaudio!missing.wav alias sound", mcierr::kFileNotFound);
    // The name exists but is a directory, and the answer is the same as for a missing file, not
    // the one for a bad wave.
    row("directory", none, "open waveaudio!folder.wav alias sound", mcierr::kFileNotFound);
    row("not a wave", none, "open waveaudio!text.wav alias sound", mcierr::kInvalidFile);
    row("cut short", none, "open waveaudio!cut.wav alias sound", mcierr::kInvalidFile);
    // guess.wav is itself a good file, so the taken alias is what fails this open.
    row("alias already open", opened, "open waveaudio!guess.wav alias sound", mcierr::kDuplicateAlias);
    row("alias open in other case", opened, "open waveaudio!guess.wav alias SOUND",
        mcierr::kDuplicateAlias);
    row("another alias", opened, "open waveaudio!guess.wav alias other", mcierr::kNone);
    row("unknown device type", none, "open sequencer!start.wav alias sound",
        mcierr::kInvalidDeviceName);
    // Without the "!" there is no device type to split off, and the file's extension is not used
    // to choose one.
    row("no device type", none, "open start.wav alias sound", mcierr::kInvalidDeviceName);
    row("open alone", none, "open", mcierr::kMissingParameter);
    // The blank right after "!" ends the word, leaving an empty file name.
    row("no file name", none, "open waveaudio! alias sound", mcierr::kMissingParameter);
    row("alias without a name", none, "open waveaudio!start.wav alias", mcierr::kMissingParameter);
    // An unknown word is an error and is not skipped, even when the rest of the command is
    // complete.
    row("unknown open keyword", none, "open waveaudio!start.wav shareable alias sound",
        mcierr::kUnrecognizedKeyword);

    row("play", opened, "play sound", mcierr::kNone);
    row("play in other case", opened, "PLAY Sound", mcierr::kNone);
    row("play without an alias name", opened, "play", mcierr::kMissingParameter);
    row("play and wait", opened, "play sound wait", mcierr::kUnrecognizedKeyword);
    row("play not open", none, "play sound", mcierr::kInvalidDeviceName);
    // Opened without an alias, a file answers to its own name in later commands.
    row("play by file name", {QStringLiteral("open waveaudio!start.wav")}, "play start.wav",
        mcierr::kNone);
    row("stop", opened, "stop sound", mcierr::kNone);
    // Stopping needs no running sound: this cue was never played, and both stops answer 0.
    row("stop twice", opened + QStringList{QStringLiteral("stop sound")}, "stop sound", mcierr::kNone);
    row("stop not open", none, "stop sound", mcierr::kInvalidDeviceName);
    // Another open cue does not help; the name in the command is the one looked up.
    row("stop midi", opened, "stop midi", mcierr::kInvalidDeviceName);
    row("close", opened, "close sound", mcierr::kNone);
    row("close twice", opened + QStringList{QStringLiteral("close sound")}, "close sound",
        mcierr::kInvalidDeviceName);
    row("close midi", none, "close midi", mcierr::kInvalidDeviceName);
    row("play after close", opened + QStringList{QStringLiteral("close sound")}, "play sound",
        mcierr::kInvalidDeviceName);
    // Closing frees the alias, so the same name can be opened on another file without a duplicate
    // error.
    row("reopen after close", opened + QStringList{QStringLiteral("close sound")},
        "open waveaudio!guess.wav alias sound", mcierr::kNone);

    row("unknown command", opened, "record sound", mcierr::kUnrecognizedCommand);
    row("empty", none, "", mcierr::kUnrecognizedCommand);
    row("blanks only", none, "   ", mcierr::kUnrecognizedCommand);
}

// Each row gets its own interpreter, so no alias is carried from one row to the next.
void TestMciInterpreter::results()
{
    // Each command string answers 0 or the error number for what is wrong with it.
    QFETCH(QStringList, before);
    QFETCH(QString, command);
    QFETCH(qulonglong, result);

    OutputLog log;
    MciInterpreter mci(std::make_unique<RecordingOutput>(log));
    // A setup command that fails ends the row here, so a wrong setup is not mistaken for a wrong
    // answer to the command under test.
    for (const QString& c : before)
        QCOMPARE(send(mci, c), 0ul);
    QCOMPARE(qulonglong(send(mci, command)), result);
}

void TestMciInterpreter::cueLifecycle()
{
    // A cue's commands load its samples at open, start and stop them, and close frees the player;
    // the game's next cue then opens afresh under the same alias.
    OutputLog log;
    {
        // The inner block ends the interpreter while the log is still alive, which makes the
        // events of its destructor visible afterwards.
        MciInterpreter mci(std::make_unique<RecordingOutput>(log));
        QCOMPARE(mci.waveOutGetNumDevs(), 1u);
        // Nothing is open yet, so both commands fail; their results are ignored, and the exact
        // list below shows that they reached no player.
        send(mci, QStringLiteral("stop sound"));
        send(mci, QStringLiteral("close sound"));
        QCOMPARE(send(mci, QStringLiteral("open waveaudio!start.wav alias sound")), 0ul);
        QVERIFY(mci.isOpen(QStringLiteral("sound")));
        QCOMPARE(send(mci, QStringLiteral("play sound")), 0ul);
        QCOMPARE(log.events, QStringList({"load 100 22050Hz 16bit 1ch", "start 100"}));

        log.events.clear();
        send(mci, QStringLiteral("stop sound"));
        send(mci, QStringLiteral("close sound"));
        QVERIFY(!mci.isOpen(QStringLiteral("sound")));
        send(mci, QStringLiteral("open waveaudio!guess.wav alias sound"));
        send(mci, QStringLiteral("play sound"));
        // One "stop" and one "free" for the old cue: close frees the player without stopping it a
        // second time.
        QCOMPARE(log.events, QStringList({"stop 100", "free 100", "load 20 22050Hz 16bit 1ch",
                                          "start 20"}));
        log.events.clear();
    }
    // The interpreter's end frees what is still open.
    QCOMPARE(log.events, QStringList({"free 20"}));
}

void TestMciInterpreter::outputRefusals()
{
    // An output that cannot take the format fails the open and keeps nothing; one that will not
    // start fails the play; the device count is the output's.
    OutputLog log;
    log.devices = 0;
    log.refuseFormat = true;
    MciInterpreter mci(std::make_unique<RecordingOutput>(log));
    QCOMPARE(mci.waveOutGetNumDevs(), 0u);
    QCOMPARE(send(mci, QStringLiteral("open waveaudio!start.wav alias sound")),
             mcierr::kWaveOutputsUnsuitable);
    // A refused open must not register the alias, so the play that follows finds no device instead
    // of failing on the hardware.
    QVERIFY(!mci.isOpen(QStringLiteral("sound")));
    QCOMPARE(send(mci, QStringLiteral("play sound")), mcierr::kInvalidDeviceName);

    log.refuseFormat = false;
    log.refuseStart = true;
    // The same alias opens at once, with no duplicate error after the refused attempt. The device
    // count is still 0 here, so open does not depend on it.
    QCOMPARE(send(mci, QStringLiteral("open waveaudio!start.wav alias sound")), 0ul);
    // The alias is known this time, and the error comes from the player's refusal to start.
    QCOMPARE(send(mci, QStringLiteral("play sound")), mcierr::kHardware);
}

void TestMciInterpreter::replyIsEmptyText()
{
    // Every command, good or bad, leaves the empty text in the reply and writes nothing past it.
    OutputLog log;
    MciInterpreter mci(std::make_unique<RecordingOutput>(log));
    // The order matters: play succeeds only because the open came before it, while the last
    // command is one the interpreter does not know.
    for (const char* command : {"open waveaudio!start.wav alias sound", "play sound", "bogus"}) {
        char reply[8];
        // Blanks make any stray write show up.
        std::fill(std::begin(reply), std::end(reply), ' ');
        mci.mciSendString(command, reply, 4, nullptr);
        QCOMPARE(reply[0], '\0');
        // The call was told 4 of the 8 bytes, yet all seven after the terminator must stay blank,
        // including the three it was allowed to use.
        QCOMPARE(QByteArray(reply + 1, 7), QByteArray(7, ' '));
    }
    // With a length of 0 there is no room even for the terminator, so the byte must keep its
    // value.
    char untouched = 'x';
    mci.mciSendString("stop sound", &untouched, 0, nullptr);
    QCOMPARE(untouched, 'x');
    // A null command counts as an unknown one, like the empty text, and a null reply of length 0
    // is accepted.
    QCOMPARE(mci.mciSendString(nullptr, nullptr, 0, nullptr), mcierr::kUnrecognizedCommand);
}

QTEST_GUILESS_MAIN(TestMciInterpreter)
#include "tst_mci_interpreter.moc"
