// Code page 874: ASCII, a few punctuation marks at 0x80-0x97, TIS-620's Thai at 0xA1-0xFB, and
// the private-use characters that stand for its unused bytes.
#include "runtime/codepage874.h"

#include <array>

namespace {

// The character of each byte from 0x80 on. The bytes that name no character in the code page
// stand for themselves (0x81 is U+0081) or for a private-use character (0xDB is U+F8C1), so that
// a file's unknown bytes survive a read and a write.
constexpr std::array<char16_t, 128> makeHighHalf()
{
    std::array<char16_t, 128> table{};
    for (int b = 0x80; b <= 0xA0; ++b)
        table[b - 0x80] = static_cast<char16_t>(b);
    table[0x80 - 0x80] = 0x20AC; // euro sign
    table[0x85 - 0x80] = 0x2026; // horizontal ellipsis
    constexpr std::array<char16_t, 7> quotesAndDashes{0x2018, 0x2019, 0x201C, 0x201D,
                                                      0x2022, 0x2013, 0x2014};
    for (int i = 0; i < 7; ++i)
        table[0x91 + i - 0x80] = quotesAndDashes[i];
    for (int b = 0xA1; b <= 0xFB; ++b)
        table[b - 0x80] = static_cast<char16_t>(0x0E01 + (b - 0xA1));
    for (int b = 0xDB; b <= 0xDE; ++b)
        table[b - 0x80] = static_cast<char16_t>(0xF8C1 + (b - 0xDB));
    for (int b = 0xFC; b <= 0xFF; ++b)
        table[b - 0x80] = static_cast<char16_t>(0xF8C5 + (b - 0xFC));
    return table;
}

constexpr std::array<char16_t, 128> kHighHalf = makeHighHalf();

std::optional<char> byteOf(char16_t c)
{
    if (c < 0x80)
        return static_cast<char>(c);
    for (int i = 0; i < 128; ++i)
        if (kHighHalf[i] == c)
            return static_cast<char>(0x80 + i);
    return std::nullopt;
}

} // namespace

QString decodeCodePage874(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *out++ = QChar(b < 0x80 ? char16_t(b) : kHighHalf[b - 0x80]);
    }
    return text;
}

std::optional<QByteArray> encodeCodePage874(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (const QChar c : text) {
        const std::optional<char> byte = byteOf(c.unicode());
        if (!byte)
            return std::nullopt;
        *out++ = *byte;
    }
    return bytes;
}
