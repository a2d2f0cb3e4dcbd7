// The sound module: each cue operation sends the command strings of runtime/mci_commands.h.
#include "sound/sound.h"

#include "runtime/dialogs.h"
#include "runtime/mci.h"
#include "runtime/mci_commands.h"

#include <string_view>

namespace {
// The length is passed along because a string_view need not end in a null character.
QString fromTable(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}
} // namespace

Sound::Sound(Mci& mci, Dialogs& dialogs) : mci_(mci), dialogs_(dialogs)
{
}

// Zero means success, as PlayWave's test relies on. The encoded bytes are held in a local so that
// their pointer stays valid during the call.
unsigned long Sound::send(const QString& command, mcicmd::ReplyBuffer& reply)
{
    const QByteArray bytes = command.toLocal8Bit();
    return mci_.mciSendString(bytes.constData(), reply.text.data(), mcicmd::kReplyLength, nullptr);
}

bool Sound::HasWaveDevice()
{
    return mci_.waveOutGetNumDevs() > 0;
}

void Sound::PlayWave(const QString& file)
{
    if (!HasWaveDevice())
        return;
    // Closes the previous cue first, so that the alias is free for the open command below.
    StopWave();
    mcicmd::ReplyBuffer reply;
    if (send(fromTable(mcicmd::kOpenPrefix) + file + fromTable(mcicmd::kOpenSuffix), reply) != 0)
        dialogs_.msgBox(parent_, QStringLiteral("PlayWave Error!"), MsgIcon::None, QString());
    // Sent even after a failed open; it then fails in turn, unseen.
    send(fromTable(mcicmd::kPlay), reply);
}

// Results are ignored, so a command that fails because nothing is open does not keep the following
// ones from being sent.
void Sound::StopWave()
{
    mcicmd::ReplyBuffer reply;
    for (const std::string_view command : mcicmd::kStopWave)
        send(fromTable(command), reply);
}

void Sound::StopAllSound()
{
    mcicmd::ReplyBuffer reply;
    for (const std::string_view command : mcicmd::kStopAllSound)
        send(fromTable(command), reply);
}
