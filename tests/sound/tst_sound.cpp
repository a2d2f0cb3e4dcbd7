// The sound module: the command strings each operation sends, in order, and the one message.
#include "sound/sound.h"

#include "../support/fakes.h"

#include <QTest>

#include <set>
#include <vector>

namespace {

// Keeps what each command found in its reply buffer, and leaves a reply of its own.
class BufferMci final : public Mci {
public:
    struct Call {
        QString command;
        unsigned length;
        QByteArray buffer; // as it came in, all `length` characters
    };
    unsigned long mciSendString(const char* command, char* reply, unsigned length, void*) override
    {
        calls.push_back({QString::fromLatin1(command), length, QByteArray(reply, length)});
        reply[0] = 'R';
        return 0;
    }
    unsigned waveOutGetNumDevs() override { return 1; }
    std::vector<Call> calls;
};

const QString kOpenTimeup = QStringLiteral("mci:open waveaudio!timeup.wav alias sound");

} // namespace

class TestSound : public QObject {
    Q_OBJECT

private slots:
    void playWave_data();
    void playWave();
    void stopCommands();
    void hasWaveDevice_data();
    void hasWaveDevice();
    void replyBuffer();
};

void TestSound::playWave_data()
{
    QTest::addColumn<unsigned>("devices");
    QTest::addColumn<QStringList>("failing");
    QTest::addColumn<QStringList>("calls");

    const QStringList played{"mci:stop sound", "mci:close sound", kOpenTimeup, "mci:play sound"};
    QTest::newRow("no device, nothing sent") << 0u << QStringList() << QStringList();
    QTest::newRow("no device, even with no file")
        << 0u << QStringList{kOpenTimeup.mid(4)} << QStringList();
    QTest::newRow("one device") << 1u << QStringList() << played;
    QTest::newRow("several devices") << 3u << QStringList() << played;
    QTest::newRow("nothing open to stop: no message")
        << 1u << QStringList{"stop sound", "close sound", "play sound"} << played;
    QTest::newRow("open fails: one message, play still sent")
        << 1u << QStringList{kOpenTimeup.mid(4), "play sound"}
        << QStringList{"mci:stop sound", "mci:close sound", kOpenTimeup,
                       "msg:|none|PlayWave Error!", "mci:play sound"};
}

void TestSound::playWave()
{
    // PlayWave sends nothing without a device; otherwise stop, close, open, play, with the plain
    // "PlayWave Error!" (no icon, no title) between open and play when the open fails.
    QFETCH(unsigned, devices);
    QFETCH(QStringList, failing);
    QFETCH(QStringList, calls);

    CallLog log;
    FakeMci mci(log);
    FakeDialogs dialogs(log);
    mci.devices = devices;
    mci.failing = failing;
    Sound sound(mci, dialogs);
    sound.PlayWave(QStringLiteral("timeup.wav"));
    QCOMPARE(log.calls, calls);
}

void TestSound::stopCommands()
{
    // StopWave stops and closes "sound"; StopAllSound stops both aliases, then closes both; both
    // send with or without a device, and failures show nothing.
    CallLog log;
    FakeMci mci(log);
    FakeDialogs dialogs(log);
    mci.devices = 0;
    mci.failing = QStringList{"stop sound", "close sound", "stop midi", "close midi"};
    Sound sound(mci, dialogs);
    sound.StopWave();
    QCOMPARE(log.calls, QStringList({"mci:stop sound", "mci:close sound"}));
    log.clear();
    sound.StopAllSound();
    QCOMPARE(log.calls,
             QStringList({"mci:stop sound", "mci:stop midi", "mci:close sound", "mci:close midi"}));
}

void TestSound::hasWaveDevice_data()
{
    QTest::addColumn<unsigned>("devices");
    QTest::addColumn<bool>("has");
    QTest::newRow("none") << 0u << false;
    QTest::newRow("one") << 1u << true;
    QTest::newRow("four") << 4u << true;
}

void TestSound::hasWaveDevice()
{
    // A wave device is there when the system counts more than none.
    QFETCH(unsigned, devices);
    QFETCH(bool, has);
    CallLog log;
    FakeMci mci(log);
    FakeDialogs dialogs(log);
    mci.devices = devices;
    QCOMPARE(Sound(mci, dialogs).HasWaveDevice(), has);
    QVERIFY(log.calls.isEmpty());
}

void TestSound::replyBuffer()
{
    // Every command gets the 128-character buffer; each operation fills it with blanks once and
    // its later commands get it as the earlier ones left it.
    BufferMci mci;
    CallLog log;
    FakeDialogs dialogs(log);
    Sound sound(mci, dialogs);
    sound.PlayWave(QStringLiteral("start.wav"));
    sound.StopAllSound();

    const QByteArray blanks(128, ' ');
    const QByteArray answered = "R" + QByteArray(127, ' ');
    const QStringList commands{"stop sound", "close sound", "open waveaudio!start.wav alias sound",
                               "play sound", "stop sound", "stop midi", "close sound",
                               "close midi"};
    // The first command of StopWave, of PlayWave's own part and of StopAllSound.
    const std::set<size_t> fresh{0, 2, 4};
    QCOMPARE(mci.calls.size(), size_t(commands.size()));
    for (size_t i = 0; i < mci.calls.size(); ++i) {
        QCOMPARE(mci.calls[i].command, commands[qsizetype(i)]);
        QCOMPARE(mci.calls[i].length, 128u);
        QCOMPARE(mci.calls[i].buffer, fresh.count(i) ? blanks : answered);
    }
}

QTEST_GUILESS_MAIN(TestSound)
#include "tst_sound.moc"
