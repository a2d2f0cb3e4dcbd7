// The sound module: the exact command strings of each cue operation, in their order.
#include "sound/sound.h"

#include "runtime/dialogs.h"
#include "runtime/mci.h"

#include <array>
#include <cstring>

struct Sound::ReplyBuffer {
    // One more than the length, so that the blanks stay terminated whatever comes back.
    std::array<char, kReplyLength + 1> text;
    ReplyBuffer()
    {
        std::memset(text.data(), ' ', kReplyLength);
        text[kReplyLength] = '\0';
    }
};

Sound::Sound(Mci& mci, Dialogs& dialogs) : mci_(mci), dialogs_(dialogs)
{
}

unsigned long Sound::send(const QString& command, ReplyBuffer& reply)
{
    const QByteArray bytes = command.toLocal8Bit();
    return mci_.mciSendString(bytes.constData(), reply.text.data(), kReplyLength, nullptr);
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
    ReplyBuffer reply;
    if (send(QStringLiteral("open waveaudio!") + file + QStringLiteral(" alias sound"), reply) != 0)
        dialogs_.msgBox(parent_, QStringLiteral("PlayWave Error!"), MsgIcon::None, QString());
    // Sent even after a failed open; it then fails in turn, unseen.
    send(QStringLiteral("play sound"), reply);
}

void Sound::StopWave()
{
    ReplyBuffer reply;
    send(QStringLiteral("stop sound"), reply);
    send(QStringLiteral("close sound"), reply);
}

void Sound::StopAllSound()
{
    ReplyBuffer reply;
    send(QStringLiteral("stop sound"), reply);
    send(QStringLiteral("stop midi"), reply);
    send(QStringLiteral("close sound"), reply);
    send(QStringLiteral("close midi"), reply);
}
