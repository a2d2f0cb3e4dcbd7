// The cues of whole games in the main window: what a game sends, in order, and what a player sees.
#include "game/form1.h"
#include "runtime/mci_interpreter.h"

#include "../support/form_fixture.h"
#include "../runtime/wavebytes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

const QStringList kStopAll{"mci:stop sound", "mci:stop midi", "mci:close sound", "mci:close midi"};

QStringList cue(const char* file)
{
    return {"mci:stop sound", "mci:close sound",
            QStringLiteral("mci:open waveaudio!%1 alias sound").arg(QLatin1String(file)),
            "mci:play sound"};
}

// Fills the current line through the drop handler and lets the line be scored.
void playLine(Form1& form, std::array<int, 4> pieces)
{
    const int line = form.state().nLine;
    for (int i = 0; i < 4; ++i)
        QVERIFY(form.picLine_DragDrop(line, i, pieces[i]));
    QCoreApplication::processEvents();
}

// Start, one line, a line that runs out of time, give up, close the window.
void wholeLosingGame(Form1& form)
{
    form.cmdStart_Click();
    playLine(form, missingPieces(form.state()));
    form.mutableState().nLineSecond = form.state().nLineLimit - 1;
    form.Timer1_Timer();
    form.cmdHint_Click();
    form.close();
}

// Records what the interpreter's players are asked to do.
struct Played {
    QStringList events;
};

class NullPlayer final : public WavePlayer {
public:
    explicit NullPlayer(Played& p) : played_(p) {}
    bool start() override
    {
        played_.events << QStringLiteral("start");
        return true;
    }
    void stop() override { played_.events << QStringLiteral("stop"); }

private:
    Played& played_;
};

class NullOutput final : public WaveOutput {
public:
    explicit NullOutput(Played& p) : played_(p) {}
    unsigned deviceCount() override { return 1; }
    std::unique_ptr<WavePlayer> load(const WaveData& wave) override
    {
        played_.events << QStringLiteral("load %1").arg(wave.frames());
        return std::make_unique<NullPlayer>(played_);
    }

private:
    Played& played_;
};

} // namespace

class TestSoundGame : public QObject {
    Q_OBJECT

private slots:
    void init();
    void soundOffSendsOnlyTheShutdown();
    void noDeviceSendsOnlyTheShutdown();
    void cuesOfAWholeGame();
    void winningLineIsCutByTheExitCue();
    void missingStartCueShowsOneMessageAndGameStarts();
    void realInterpreterWithoutFiles();
    void realInterpreterWithFiles();

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestSoundGame::init()
{
    // Each test runs in an empty directory of its own: no wave files, no hall of fame.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(QDir::setCurrent(dir_->path()));
}

void TestSoundGame::soundOffSendsOnlyTheShutdown()
{
    // With "มีเสียง" off a whole game sends nothing but the shutdown's four commands, and no
    // message about sound can appear even though no wave file exists.
    CallLog log;
    FakeDialogs dialogs(log);
    FakeMci mci(log);
    mci.failing = {"open waveaudio!start.wav alias sound",
                   "open waveaudio!guess.wav alias sound",
                   "open waveaudio!timeup.wav alias sound",
                   "open waveaudio!exit.wav alias sound"};
    FixedClock clock;
    Form1 form(dialogs, mci, clock);
    form.mnuOptionItem_Click(0);
    QVERIFY(!form.state().bSound);
    wholeLosingGame(form);
    QCOMPARE(log.matching("mci:"), kStopAll);
    QVERIFY(log.matching("msg:|none|").isEmpty());
}

void TestSoundGame::noDeviceSendsOnlyTheShutdown()
{
    // With sound on but no audio output, every cue returns silently.
    CallLog log;
    FakeDialogs dialogs(log);
    FakeMci mci(log);
    mci.devices = 0;
    FixedClock clock;
    Form1 form(dialogs, mci, clock);
    wholeLosingGame(form);
    QCOMPARE(log.matching("mci:"), kStopAll);
    QVERIFY(log.matching("msg:|none|").isEmpty());
}

void TestSoundGame::cuesOfAWholeGame()
{
    // Start, a completed line, a line out of time and the end each play their own cue, in that
    // order, and closing the window stops all sound.
    CallLog log;
    FakeDialogs dialogs(log);
    FakeMci mci(log);
    FixedClock clock;
    Form1 form(dialogs, mci, clock);
    wholeLosingGame(form);
    QCOMPARE(log.matching("mci:"),
             cue("start.wav") + cue("guess.wav") + cue("timeup.wav") + cue("exit.wav") + kStopAll);
    QVERIFY(log.matching("msg:|none|").isEmpty());
}

void TestSoundGame::winningLineIsCutByTheExitCue()
{
    // The winning line plays "guess.wav" and at once "exit.wav", whose stop and close cut the
    // first off before the game's message shows.
    CallLog log;
    FakeDialogs dialogs(log);
    FakeMci mci(log);
    FixedClock clock;
    Form1 form(dialogs, mci, clock);
    form.cmdStart_Click();
    log.clear();
    playLine(form, form.state().nSecret);
    QVERIFY(!form.state().bPlaying);
    const QStringList calls = log.calls.mid(0, 9);
    QCOMPARE(calls.mid(0, 8), cue("guess.wav") + cue("exit.wav"));
    QVERIFY2(calls.value(8).startsWith("msg:"), qPrintable(calls.value(8)));
}

void TestSoundGame::missingStartCueShowsOneMessageAndGameStarts()
{
    // A start cue that cannot be opened shows "PlayWave Error!" once, with the application's
    // default title, and the game then starts as usual.
    CallLog log;
    FakeDialogs dialogs(log);
    FakeMci mci(log);
    mci.failing = {"open waveaudio!start.wav alias sound", "play sound"};
    FixedClock clock;
    Form1 form(dialogs, mci, clock);
    form.cmdStart_Click();
    QCOMPARE(log.calls, QStringList({"mci:stop sound", "mci:close sound",
                                     "mci:open waveaudio!start.wav alias sound",
                                     "msg:|none|PlayWave Error!", "mci:play sound"}));
    QVERIFY(form.state().bPlaying);
    QVERIFY(form.Timer1 && form.Timer1->isActive());
}

void TestSoundGame::realInterpreterWithoutFiles()
{
    // Through the real interpreter, with no wave files beside the game, each cue of a game shows
    // "PlayWave Error!" once and nothing is played.
    CallLog log;
    FakeDialogs dialogs(log);
    Played played;
    MciInterpreter mci(std::make_unique<NullOutput>(played));
    FixedClock clock;
    Form1 form(dialogs, mci, clock);
    wholeLosingGame(form);
    QCOMPARE(log.matching("msg:|none|").size(), 4);
    QVERIFY(played.events.isEmpty());
}

void TestSoundGame::realInterpreterWithFiles()
{
    // Through the real interpreter, with the four files present, a game loads and starts each
    // cue, stops the one before it, and the shutdown stops the last; no message appears.
    const char* names[] = {"start.wav", "guess.wav", "timeup.wav", "exit.wav"};
    for (int i = 0; i < 4; ++i) {
        QFile f(QString::fromLatin1(names[i]));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(wavebytes::goodWave(10 + i));
    }
    CallLog log;
    FakeDialogs dialogs(log);
    Played played;
    MciInterpreter mci(std::make_unique<NullOutput>(played));
    FixedClock clock;
    Form1 form(dialogs, mci, clock);
    wholeLosingGame(form);
    QVERIFY(log.matching("msg:|none|").isEmpty());
    QCOMPARE(played.events, QStringList({"load 10", "start", "stop", "load 11", "start", "stop",
                                         "load 12", "start", "stop", "load 13", "start", "stop"}));
    QVERIFY(!mci.isOpen(QStringLiteral("sound")));
}

QTEST_MAIN(TestSoundGame)
#include "tst_sound_game.moc"
