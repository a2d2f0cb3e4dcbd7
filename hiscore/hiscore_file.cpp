// Reading and writing the records of "HISCORE.TXT" on bytes.
#include "hiscore/hiscore_file.h"

#include "runtime/codepage874.h"

#include <QByteArrayView>

#include <algorithm>

namespace {

constexpr QByteArrayView kUtf8Mark("\xEF\xBB\xBF");

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool isDelimiter(QChar c) { return c == u',' || c == u'\r' || c == u'\n'; }

// Reads fields one after the other; a line end delimits a field just as a comma does.
class FieldReader {
public:
    explicit FieldReader(const QString& text) : s_(text) {}

    bool atEnd() const { return pos_ >= s_.size(); }

    // False when the text ends before the field has begun or inside its quotes.
    bool read(QString& field)
    {
        const qsizetype n = s_.size();
        while (pos_ < n && isBlank(s_[pos_]))
            ++pos_;
        if (pos_ >= n)
            return false;
        if (s_[pos_] == u'"') {
            const qsizetype close = s_.indexOf(u'"', pos_ + 1);
            if (close < 0)
                return false;
            field = s_.mid(pos_ + 1, close - pos_ - 1);
            pos_ = close + 1;
            // Whatever stands between the closing quote and the delimiter is not the field's.
            while (pos_ < n && !isDelimiter(s_[pos_]))
                ++pos_;
        } else {
            const qsizetype start = pos_;
            while (pos_ < n && !isDelimiter(s_[pos_]))
                ++pos_;
            qsizetype end = pos_;
            while (end > start && isBlank(s_[end - 1]))
                --end;
            field = s_.mid(start, end - start);
        }
        if (pos_ < n && s_[pos_] == u',') {
            ++pos_;
        } else if (pos_ < n && s_[pos_] == u'\r') {
            ++pos_;
            if (pos_ < n && s_[pos_] == u'\n')
                ++pos_;
        } else if (pos_ < n && s_[pos_] == u'\n') {
            ++pos_;
        }
        return true;
    }

private:
    const QString& s_;
    qsizetype pos_ = 0;
};

QString decodeFile(QByteArrayView bytes)
{
    if (bytes.startsWith(kUtf8Mark))
        return QString::fromUtf8(bytes.sliced(kUtf8Mark.size()));
    // The code page such files have always been written in.
    return decodeCodePage874(bytes);
}

} // namespace

HiScoreRead parseHiScore(const QByteArray& bytes)
{
    HiScoreRead out;
    const bool oversized = bytes.size() > kHiScoreFileLimit;
    const QString text =
        decodeFile(QByteArrayView(bytes).first(std::min(bytes.size(), kHiScoreFileLimit)));
    FieldReader reader(text);
    while (!reader.atEnd()) {
        if (out.records == kHiScoreEntries)
            return out; // an eleventh record
        HiScoreEntry entry;
        if (!reader.read(entry.Name) || !reader.read(entry.Time))
            return out; // a record cut in the middle
        out.table[out.records++] = std::move(entry);
    }
    // A file beyond the limit has more to read than was read: it is not a whole table.
    out.complete = !oversized;
    return out;
}

QByteArray serializeHiScore(const HiScoreTable& table)
{
    QString text;
    for (const HiScoreEntry& entry : table) {
        text += u'"' + cleanHiScoreName(entry.Name) + QStringLiteral("\",\"")
            + cleanHiScoreName(entry.Time) + QStringLiteral("\"\r\n");
    }
    if (std::optional<QByteArray> bytes = encodeCodePage874(text))
        return *std::move(bytes);
    return kUtf8Mark.toByteArray() + text.toUtf8();
}

QString cleanHiScoreName(const QString& typed)
{
    QString out;
    out.reserve(std::min(typed.size(), kHiScoreNameLimit));
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const QChar c = typed[i];
        if (c.isHighSurrogate() && i + 1 < typed.size() && typed[i + 1].isLowSurrogate()) {
            if (out.size() + 2 > kHiScoreNameLimit)
                break;
            out += c;
            out += typed[++i];
            continue;
        }
        // A lone half of a pair has no encoding that reads back; control characters would
        // break the record.
        if (c.isSurrogate() || c.category() == QChar::Other_Control)
            continue;
        if (out.size() + 1 > kHiScoreNameLimit)
            break;
        out += c == u'"' ? QChar(0x201D) : c;
    }
    return out;
}
