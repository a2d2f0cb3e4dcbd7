// The player's choices kept in one small file in the play folder.
#include "runtime/settings.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace settings {

namespace {

// A settings file is a few lines; anything much larger is not one, and is not read.
constexpr qint64 kSizeLimit = 64 * 1024;

QByteArrayList readLines()
{
    QFile file(QString::fromLatin1(kFileName));
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.read(kSizeLimit + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > kSizeLimit)
        return {};
    QByteArrayList lines = bytes.split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray key(const char* name)
{
    return QByteArray(name) + '=';
}

} // namespace

bool flag(const char* name, bool fallback)
{
    const QByteArray prefix = key(name);
    bool value = fallback;
    // The last line that names the choice holds, as a hand-edited file would expect.
    for (const QByteArray& line : readLines()) {
        if (!line.startsWith(prefix))
            continue;
        const QByteArray v = line.mid(prefix.size()).trimmed();
        if (v == "1")
            value = true;
        else if (v == "0")
            value = false;
    }
    return value;
}

bool setFlag(const char* name, bool on)
{
    const QByteArray prefix = key(name);
    QByteArrayList lines = readLines();
    QByteArray bytes;
    bool written = false;
    for (const QByteArray& line : lines) {
        if (line.startsWith(prefix)) {
            if (written)
                continue;
            written = true;
            bytes += prefix + (on ? "1" : "0") + '\n';
        } else {
            bytes += line + '\n';
        }
    }
    if (!written)
        bytes += prefix + (on ? "1" : "0") + '\n';

    const QString fileName = QString::fromLatin1(kFileName);
    {
        QSaveFile file(fileName);
        if (file.open(QIODevice::WriteOnly)) {
            if (file.write(bytes) == bytes.size() && file.flush() && file.commit())
                return true;
            file.cancelWriting();
        }
    }
    // A folder that takes no new file may still let the file itself be rewritten.
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile()
        || !file.open(QIODevice::WriteOnly | QIODevice::ExistingOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size() && file.flush();
}

} // namespace settings
