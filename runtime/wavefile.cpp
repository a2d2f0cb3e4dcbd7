// Reading a wave file: the RIFF chunks walked with every size checked against the bytes at hand.
#include "runtime/wavefile.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace {

constexpr quint16 kFormatPcm = 1;
constexpr int kMinRate = 4000;
constexpr int kMaxRate = 192000;

quint32 u32At(const QByteArray& b, qint64 pos)
{
    return qFromLittleEndian<quint32>(b.constData() + pos);
}

quint16 u16At(const QByteArray& b, qint64 pos)
{
    return qFromLittleEndian<quint16>(b.constData() + pos);
}

bool idAt(const QByteArray& b, qint64 pos, const char* id)
{
    return b.mid(pos, 4) == QByteArray(id, 4);
}

WaveReadResult notPlayable()
{
    return {WaveError::NotPlayable, {}};
}

} // namespace

WaveReadResult parseWave(const QByteArray& bytes)
{
    if (bytes.size() < 12 || !idAt(bytes, 0, "RIFF") || !idAt(bytes, 8, "WAVE"))
        return notPlayable();
    const qint64 riffEnd = 8 + qint64(u32At(bytes, 4));
    // A RIFF that claims more than the file holds has been cut short.
    if (riffEnd < 12 || riffEnd > bytes.size())
        return notPlayable();

    WaveData wave;
    bool haveFormat = false;
    qint64 pos = 12;
    while (pos + 8 <= riffEnd) {
        const qint64 size = u32At(bytes, pos + 4);
        const qint64 body = pos + 8;
        if (size > riffEnd - body)
            return notPlayable();
        if (idAt(bytes, pos, "fmt ") && !haveFormat) {
            if (size < 16)
                return notPlayable();
            const quint16 tag = u16At(bytes, body);
            const int channels = u16At(bytes, body + 2);
            const qint64 rate = u32At(bytes, body + 4);
            const int blockAlign = u16At(bytes, body + 12);
            const int bits = u16At(bytes, body + 14);
            if (tag != kFormatPcm || (channels != 1 && channels != 2) || (bits != 8 && bits != 16)
                || rate < kMinRate || rate > kMaxRate || blockAlign != channels * bits / 8)
                return notPlayable();
            wave.channels = channels;
            wave.sampleRate = int(rate);
            wave.bitsPerSample = bits;
            haveFormat = true;
        } else if (idAt(bytes, pos, "data")) {
            // The samples only mean something once their format is known.
            if (!haveFormat || size % wave.bytesPerFrame() != 0)
                return notPlayable();
            wave.samples = bytes.mid(body, size);
            return {WaveError::None, wave};
        }
        // Chunks are padded to an even length.
        pos = body + size + (size & 1);
    }
    return notPlayable();
}

WaveReadResult readWaveFile(const QString& path)
{
    const QFileInfo info(path);
    // A directory, a device or a pipe is not a file to read samples from (a pipe could block).
    if (!info.isFile())
        return {WaveError::CannotOpen, {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {WaveError::CannotOpen, {}};
    const QByteArray bytes = file.read(kMaxWaveFileBytes + 1);
    if (bytes.size() > kMaxWaveFileBytes)
        return notPlayable();
    return parseWave(bytes);
}
