// The sound module: the game's wave cues, played one at a time under the alias "sound".
#pragma once

#include <QString>

class Dialogs;
class Mci;
namespace mcicmd {
struct ReplyBuffer;
}
class QWidget;

class Sound {
public:
    Sound(Mci& mci, Dialogs& dialogs);

    // The message window "PlayWave Error!" is shown over.
    void setParentWindow(QWidget* parent) { parent_ = parent; }

    // True when the system has at least one wave output device.
    bool HasWaveDevice();
    // Starts the wave file playing and returns at once; a cue still playing is cut off.
    void PlayWave(const QString& file);
    // Stops and closes whatever plays under the alias "sound".
    void StopWave();
    // Stops and closes both aliases.
    void StopAllSound();

private:
    // Sends one command with the operation's reply buffer (runtime/mci_commands.h); returns the
    // command's result.
    unsigned long send(const QString& command, mcicmd::ReplyBuffer& reply);

    Mci& mci_;
    Dialogs& dialogs_;
    QWidget* parent_ = nullptr;
};
