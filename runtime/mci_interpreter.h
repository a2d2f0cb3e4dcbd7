// Our own interpreter of the multimedia command strings the game sends (open, play, stop, close).
#pragma once

#include "runtime/mci.h"
#include "runtime/waveplayer.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

// The results, numbered as the Windows multimedia library numbers the same failures.
namespace mcierr {
inline constexpr unsigned long kNone = 0;
inline constexpr unsigned long kUnrecognizedKeyword = 259;
inline constexpr unsigned long kUnrecognizedCommand = 261;
inline constexpr unsigned long kHardware = 262;
// The alias is not open, or the device type is not one we know.
inline constexpr unsigned long kInvalidDeviceName = 263;
inline constexpr unsigned long kMissingParameter = 273;
// Missing, a directory, or not readable.
inline constexpr unsigned long kFileNotFound = 275;
inline constexpr unsigned long kDuplicateAlias = 289;
// Read, but not a wave file we can play.
inline constexpr unsigned long kInvalidFile = 296;
// No audio output takes the file's format.
inline constexpr unsigned long kWaveOutputsUnsuitable = 326;
} // namespace mcierr

// Understands, case-insensitively except for file names:
//   open waveaudio!FILE [alias NAME]   (without an alias the file name is the name)
//   play NAME    stop NAME    close NAME
// Opening reads and checks the whole file at once; play returns as soon as playback has started.
class MciInterpreter final : public Mci {
public:
    explicit MciInterpreter(std::unique_ptr<WaveOutput> output);
    ~MciInterpreter() override;

    unsigned long mciSendString(const char* command, char* returnString, unsigned returnLength,
                                void* hwndCallback) override;
    unsigned waveOutGetNumDevs() override;

    bool isOpen(const QString& alias) const;

private:
    using Players = std::map<QString, std::unique_ptr<WavePlayer>>;

    unsigned long findAlias(const QStringList& args, Players::iterator& it);
    unsigned long open(const QStringList& args);
    unsigned long play(const QStringList& args);
    unsigned long stop(const QStringList& args);
    unsigned long close(const QStringList& args);

    std::unique_ptr<WaveOutput> output_;
    // Open sounds by lower-case alias.
    Players open_;
};
