// What must hold for any input of the fuzz targets, shared by the targets and by the unit test
// that replays their seeds and every input that once failed. Each check returns what went
// wrong, or nullptr when all held.
#pragma once

#include "hiscore/hiscore.h"
#include "hiscore/hiscore_file.h"
#include "rules/record.h"
#include "runtime/mci_interpreter.h"
#include "runtime/wavefile.h"
#include "runtime/waveplayer.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace fuzzcheck {

// The hall-of-fame reader: any bytes are read without fault, a table read from them is saved
// and read back unchanged, and the sort orders it without losing an entry.
inline const char* hiScoreBytes(const QByteArray& bytes)
{
    const auto same = [](const HiScoreEntry& a, const HiScoreEntry& b) {
        return a.Name == b.Name && a.Time == b.Time;
    };
    const auto entries = [](const HiScoreTable& t) {
        std::vector<std::pair<QString, QString>> out;
        for (const HiScoreEntry& e : t)
            out.emplace_back(e.Time, e.Name);
        std::sort(out.begin(), out.end());
        return out;
    };

    const HiScoreRead read = parseHiScore(bytes);
    if (read.records < 0 || read.records > kHiScoreEntries)
        return "record count out of range";
    for (int i = read.records; i < kHiScoreEntries; ++i) {
        if (!read.table[i].Name.isEmpty() || !read.table[i].Time.isEmpty())
            return "an entry past the records read is not empty";
    }

    // Whatever the game read, it writes as ten whole records that read back as the same table
    // (cleaned as every save cleans it), and writing that again gives the same bytes.
    HiScoreTable cleaned = read.table;
    for (HiScoreEntry& e : cleaned) {
        e.Name = cleanHiScoreName(e.Name);
        e.Time = cleanHiScoreName(e.Time);
    }
    const QByteArray saved = serializeHiScore(read.table);
    const HiScoreRead back = parseHiScore(saved);
    if (!back.complete || back.records != kHiScoreEntries)
        return "a saved table does not read back whole";
    for (int i = 0; i < kHiScoreEntries; ++i) {
        if (!same(back.table[i], cleaned[i]))
            return "a saved entry reads back changed";
    }
    if (serializeHiScore(back.table) != saved)
        return "saving a loaded table changes its bytes";

    // The sort puts the times in order and keeps every entry.
    HiScore = read.table;
    SortHiScore(0, kHiScoreEntries - 1);
    for (int i = 0; i + 1 < kHiScoreEntries; ++i) {
        if (HiScore[i].Time > HiScore[i + 1].Time)
            return "the sorted table is out of order";
    }
    if (entries(HiScore) != entries(read.table))
        return "the sort lost or duplicated an entry";
    return nullptr;
}

// The wave reader: any bytes are checked without reading outside them, and a sound it accepts
// has a format the players take and whole frames lying inside the file.
inline const char* waveBytes(const QByteArray& bytes)
{
    const WaveReadResult read = parseWave(bytes);
    if (read.error == WaveError::CannotOpen)
        return "bytes in memory cannot fail to open";
    if (read.error != WaveError::None)
        return nullptr;
    const WaveData& w = read.wave;
    if (w.channels != 1 && w.channels != 2)
        return "accepted a channel count the players do not take";
    if (w.bitsPerSample != 8 && w.bitsPerSample != 16)
        return "accepted a sample size the players do not take";
    if (w.sampleRate <= 0)
        return "accepted a sound without a rate";
    if (w.samples.size() % w.bytesPerFrame() != 0)
        return "accepted a part of a frame";
    if (w.samples.size() > bytes.size() - 12 - 8)
        return "more samples than the file holds";
    if (!w.samples.isEmpty() && !bytes.contains(w.samples))
        return "samples that are not the file's";
    if (w.durationMs() < 0)
        return "a negative length";
    return nullptr;
}

// What a script decides of the output behind the interpreter: its device count and whether it
// takes and plays a sound.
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
    NullOutput(OutputBehaviour b, const char** fault) : b_(b), fault_(fault) {}
    unsigned deviceCount() override { return b_.devices; }
    std::unique_ptr<WavePlayer> load(const WaveData& wave) override
    {
        if (wave.channels < 1 || wave.bytesPerFrame() <= 0)
            *fault_ = "the interpreter handed the output a sound without a format";
        if (!b_.loads)
            return nullptr;
        return std::make_unique<NullPlayer>(b_.starts);
    }

private:
    OutputBehaviour b_;
    const char** fault_;
};

inline QByteArray smallWave()
{
    const auto le32 = [](quint32 v) { QByteArray b(4, '\0'); qToLittleEndian(v, b.data()); return b; };
    const QByteArray fmt = QByteArray("fmt ") + le32(16)
        + QByteArray::fromHex("01000100" "22560000" "22560000" "01000800");
    const QByteArray data = QByteArray("data") + le32(8) + QByteArray(8, '\x80');
    return QByteArray("RIFF") + le32(quint32(4 + fmt.size() + data.size())) + "WAVE" + fmt + data;
}

// Fills the current directory with the files the command scripts name: good cues, a cut one,
// an empty one, text, and a directory.
inline bool prepareMciDirectory()
{
    const auto write = [](const char* name, const QByteArray& bytes) {
        QFile f(QString::fromLatin1(name));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    return write("start.wav", smallWave()) && write("guess.wav", smallWave())
        && write("cut.wav", smallWave().left(30)) && write("empty.wav", {})
        && write("text.wav", "not a sound\n") && QDir().mkpath(QStringLiteral("dir.wav"));
}

// The command interpreter: a script's first byte sets the output's behaviour and the reply
// length, the rest are commands, one a line. Every command answers a declared result and keeps
// its reply inside the length it was given; the interpreter is destroyed with sounds still
// open, as at the end of the game.
inline const char* mciScript(const QByteArray& input)
{
    if (input.isEmpty())
        return nullptr;
    const auto first = static_cast<unsigned char>(input[0]);
    OutputBehaviour b;
    b.devices = first & 3;
    b.loads = !(first & 4);
    b.starts = !(first & 8);
    const unsigned replyLength = (first >> 4) * 9; // 0 to 135
    const char* fault = nullptr;

    MciInterpreter mci(std::make_unique<NullOutput>(b, &fault));
    if (mci.waveOutGetNumDevs() != b.devices)
        return "the device count is not the output's";
    for (const QByteArray& line : input.mid(1).split('\n')) {
        // File names carry no path: a script stays inside its own directory.
        if (line.contains('/') || line.contains('\\'))
            continue;
        char reply[160];
        std::memset(reply, 'x', sizeof reply);
        const unsigned long result = mci.mciSendString(line.constData(), reply, replyLength, nullptr);
        if (fault)
            return fault;
        for (unsigned i = replyLength; i < sizeof reply; ++i) {
            if (reply[i] != 'x')
                return "the reply was written past its length";
        }
        if (replyLength > 0 && !std::memchr(reply, '\0', replyLength))
            return "the reply is not terminated within its length";
        switch (result) {
        case mcierr::kNone: case mcierr::kUnrecognizedKeyword: case mcierr::kUnrecognizedCommand:
        case mcierr::kHardware: case mcierr::kInvalidDeviceName: case mcierr::kMissingParameter:
        case mcierr::kFileNotFound: case mcierr::kDuplicateAlias: case mcierr::kInvalidFile:
        case mcierr::kWaveOutputsUnsuitable:
            break;
        default:
            return "an error number the interpreter does not declare";
        }
    }
    return nullptr;
}

// The record's reader: any bytes are read without fault; a record that reads is, written out
// again, the bytes it was read from, short of a last line cut off (no line feed in it); one that
// does not read counts no game.
inline const char* recordBytes(const QByteArray& bytes)
{
    const RecordRead read = parseRecord(bytes);
    if (read.bad)
        return read.games.empty() ? nullptr : "a record that does not read counts games";
    const QByteArray header(kRecordHeader.data(), kRecordHeader.size());
    if (bytes.size() < header.size())
        return header.startsWith(bytes) && read.games.empty() ? nullptr
                                                              : "a short record is not a cut header";
    QByteArray again = read.keptAside.isEmpty() ? header : freshRecordStart(read.keptAside);
    for (const GameRecord& game : read.games)
        again += recordLine(game);
    if (!bytes.startsWith(again))
        return "a record written out again is not what it was read from";
    if (bytes.indexOf('\n', again.size()) >= 0)
        return "a whole line after the record's games was left out";
    return nullptr;
}

} // namespace fuzzcheck
