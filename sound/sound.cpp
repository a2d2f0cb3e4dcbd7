// The sound module: the exact command strings of each cue operation, in their order.
#include "sound/sound.h"

#include "runtime/dialogs.h"
#include "runtime/mci.h"

#include <array>
#include <cstring>

Sound::Sound(Mci& mci, Dialogs& dialogs) : mci_(mci), dialogs_(dialogs)
{
}

unsigned long Sound::send(const QString& command)
{
    // The reply buffer is filled with blanks before each command; its text is never used.
    std::array<char, 129> buffer;
    std::memset(buffer.data(), ' ', 128);
    buffer[128] = '\0';
    const QByteArray bytes = command.toLocal8Bit();
    return mci_.mciSendString(bytes.constData(), buffer.data(), 128, nullptr);
}

bool Sound::HasWaveDevice()
{
    return mci_.waveOutGetNumDevs() > 0;
}

void Sound::PlayWave(const QString& file)
{
    if (!HasWaveDevice())
        return;
    StopWave();
    if (send(QStringLiteral("open waveaudio!") + file + QStringLiteral(" alias sound")) != 0)
        dialogs_.msgBox(parent_, QStringLiteral("PlayWave Error!"), MsgIcon::None, QString());
    send(QStringLiteral("play sound"));
}

void Sound::StopWave()
{
    send(QStringLiteral("stop sound"));
    send(QStringLiteral("close sound"));
}

void Sound::StopAllSound()
{
    send(QStringLiteral("stop sound"));
    send(QStringLiteral("stop midi"));
    send(QStringLiteral("close sound"));
    send(QStringLiteral("close midi"));
}
