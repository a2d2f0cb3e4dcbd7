// Building wave files byte by byte for the tests, with any field or size as the test wants it.
#pragma once

#include <QByteArray>
#include <QtEndian>

#include <initializer_list>

namespace wavebytes {

inline QByteArray u32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray u16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A chunk whose declared size is the body's, unless told otherwise; odd bodies get their pad.
inline QByteArray chunk(const char* id, const QByteArray& body, qint64 declared = -1)
{
    QByteArray b = QByteArray(id, 4) + u32(quint32(declared < 0 ? body.size() : declared)) + body;
    if (body.size() % 2)
        b += '\0';
    return b;
}

// A "fmt " chunk; blockAlign is derived unless given.
inline QByteArray fmt(quint16 tag, quint16 channels, quint32 rate, quint16 bits, int blockAlign = -1,
                      const QByteArray& extra = {})
{
    const quint16 align = quint16(blockAlign < 0 ? channels * bits / 8 : blockAlign);
    return chunk("fmt ", u16(tag) + u16(channels) + u32(rate) + u32(rate * align) + u16(align)
                             + u16(bits) + extra);
}

// `frames` frames of a ramp, so that every byte is known.
inline QByteArray samples(int frames, int bytesPerFrame)
{
    QByteArray b(frames * bytesPerFrame, '\0');
    for (qsizetype i = 0; i < b.size(); ++i)
        b[i] = char(i * 7);
    return b;
}

inline QByteArray data(int frames, int bytesPerFrame)
{
    return chunk("data", samples(frames, bytesPerFrame));
}

// The RIFF/WAVE container around the chunks; its declared size is exact unless told otherwise.
inline QByteArray riff(std::initializer_list<QByteArray> chunks, qint64 declared = -1)
{
    QByteArray body = "WAVE";
    for (const QByteArray& c : chunks)
        body += c;
    return "RIFF" + u32(quint32(declared < 0 ? body.size() : declared)) + body;
}

// A plain, good file: 16-bit mono at 22050 Hz.
inline QByteArray goodWave(int frames = 100)
{
    return riff({fmt(1, 1, 22050, 16), data(frames, 2)});
}

} // namespace wavebytes
