// Fuzzes the multimedia command interpreter with whole sequences of command strings, over a
// directory of good, broken and odd wave files, behind an audio output that plays nothing.
#include "runtime/mci_interpreter.h"
#include "runtime/waveplayer.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

void fail(const char* why)
{
    std::fprintf(stderr, "fuzz_mci: %s\n", why);
    std::abort();
}

// What the fuzzer decides of the output: its device count and whether it takes and plays a sound.
struct OutputBehaviour {
    unsigned devices = 1;
    bool loads = true;
    bool starts = true;
};

class NullPlayer final : public WavePlayer {
public:
    explicit NullPlayer(bool starts) : starts_(starts) {}
    bool start() override { return starts_; }
    void stop() override {}

private:
    bool starts_;
};

class NullOutput final : public WaveOutput {
public:
    explicit NullOutput(OutputBehaviour b) : b_(b) {}
    unsigned deviceCount() override { return b_.devices; }
    std::unique_ptr<WavePlayer> load(const WaveData& wave) override
    {
        if (wave.channels < 1 || wave.bytesPerFrame() <= 0)
            fail("the interpreter handed the output a sound without a format");
        if (!b_.loads)
            return nullptr;
        return std::make_unique<NullPlayer>(b_.starts);
    }

private:
    OutputBehaviour b_;
};

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray goodWave()
{
    const QByteArray fmt = QByteArray("fmt ") + le32(16)
        + QByteArray::fromHex("01000100" "22560000" "22560000" "01000800");
    const QByteArray data = QByteArray("data") + le32(8) + QByteArray(8, '\x80');
    return QByteArray("RIFF") + le32(quint32(4 + fmt.size() + data.size())) + "WAVE" + fmt + data;
}

void writeFile(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        fail("cannot write the fuzzing directory");
}

} // namespace

// The commands run in a directory of their own, as the game's run in its own.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static QTemporaryDir dir;
    if (!dir.isValid() || !QDir::setCurrent(dir.path()))
        fail("no directory to fuzz in");
    writeFile(QStringLiteral("start.wav"), goodWave());
    writeFile(QStringLiteral("guess.wav"), goodWave());
    writeFile(QStringLiteral("cut.wav"), goodWave().left(30));
    writeFile(QStringLiteral("empty.wav"), {});
    writeFile(QStringLiteral("text.wav"), "not a sound\n");
    QDir().mkdir(QStringLiteral("dir.wav"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte sets the output's behaviour and the reply length; the rest are commands,
    // one a line.
    if (size < 1)
        return 0;
    OutputBehaviour b;
    b.devices = data[0] & 3;
    b.loads = !(data[0] & 4);
    b.starts = !(data[0] & 8);
    const unsigned replyLength = (data[0] >> 4) * 9; // 0 to 135
    const QByteArray script(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    MciInterpreter mci(std::make_unique<NullOutput>(b));
    if (mci.waveOutGetNumDevs() != b.devices)
        fail("the device count is not the output's");
    for (const QByteArray& line : script.split('\n')) {
        // File names carry no path: the fuzzer stays inside its own directory.
        if (line.contains('/') || line.contains('\\'))
            continue;
        const QByteArray command = line; // terminated copy
        char reply[160];
        std::memset(reply, 'x', sizeof reply);
        const unsigned long result =
            mci.mciSendString(command.constData(), reply, replyLength, nullptr);
        // The reply stays inside the length it was given.
        for (unsigned i = replyLength; i < sizeof reply; ++i) {
            if (reply[i] != 'x')
                fail("the reply was written past its length");
        }
        if (replyLength > 0 && !std::memchr(reply, '\0', replyLength))
            fail("the reply is not terminated within its length");
        switch (result) {
        case mcierr::kNone: case mcierr::kUnrecognizedKeyword: case mcierr::kUnrecognizedCommand:
        case mcierr::kHardware: case mcierr::kInvalidDeviceName: case mcierr::kMissingParameter:
        case mcierr::kFileNotFound: case mcierr::kDuplicateAlias: case mcierr::kInvalidFile:
        case mcierr::kWaveOutputsUnsuitable:
            break;
        default:
            fail("an error number the interpreter does not declare");
        }
    }
    // The interpreter is destroyed with sounds still open, as at the end of the game.
    return 0;
}
