// The multimedia command interpreter: parsing, the open aliases and their players.
#include "runtime/mci_interpreter.h"

#include <QRegularExpression>
#include <QStringList>

// Runs multimedia command strings against a table of open wave players. mciSendString() splits a
// command into words and hands all but the verb to open(), play(), stop() or close(). open() reads
// the file, has the wave output make a player and stores it under a lower-case alias; the other
// three look that alias up through findAlias(), so a sound must be opened before it can be played,
// stopped or closed.
MciInterpreter::MciInterpreter(std::unique_ptr<WaveOutput> output) : output_(std::move(output))
{
}

// The players go before the output that made them.
MciInterpreter::~MciInterpreter()
{
    open_.clear();
}

unsigned long MciInterpreter::mciSendString(const char* command, char* returnString,
                                            unsigned returnLength, void*)
{
    // No command answers with text.
    if (returnString && returnLength > 0)
        returnString[0] = '\0';
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // A null command is taken as an empty one, which leaves no words and ends as an unrecognized
    // command.
    QStringList words = QString::fromLocal8Bit(command ? command : "")
                            .split(blanks, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return mcierr::kUnrecognizedCommand;
    // Only the verb is lowered here, because the remaining words may hold a file name, whose case
    // must be kept.
    const QString verb = words.takeFirst().toLower();
    if (verb == QLatin1String("open"))
        return open(words);
    if (verb == QLatin1String("play"))
        return play(words);
    if (verb == QLatin1String("stop"))
        return stop(words);
    if (verb == QLatin1String("close"))
        return close(words);
    return mcierr::kUnrecognizedCommand;
}

unsigned MciInterpreter::waveOutGetNumDevs()
{
    return output_->deviceCount();
}

bool MciInterpreter::isOpen(const QString& alias) const
{
    return open_.count(alias.toLower()) > 0;
}

unsigned long MciInterpreter::open(const QStringList& args)
{
    if (args.isEmpty())
        return mcierr::kMissingParameter;
    const QString& element = args[0];
    // The first "!" divides device from file: "waveaudio!a.wav" gives bang 9 and the file "a.wav".
    // Any later "!" stays in the file name.
    const qsizetype bang = element.indexOf(QLatin1Char('!'));
    if (bang < 0
        || element.left(bang).compare(QLatin1String("waveaudio"), Qt::CaseInsensitive) != 0)
        return mcierr::kInvalidDeviceName;
    const QString file = element.mid(bang + 1);
    if (file.isEmpty())
        return mcierr::kMissingParameter;
    QString alias = file;
    // Takes the remaining words in pairs, keyword then name. With "alias sound", i is 1 at the
    // keyword and 2 at the name; if the pair is repeated, the last name wins.
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i].compare(QLatin1String("alias"), Qt::CaseInsensitive) != 0)
            return mcierr::kUnrecognizedKeyword;
        if (++i >= args.size())
            return mcierr::kMissingParameter;
        alias = args[i];
    }
    alias = alias.toLower();
    // Checked before the file is read, so a refused open leaves the player already under that
    // alias untouched.
    if (open_.count(alias))
        return mcierr::kDuplicateAlias;

    const WaveReadResult read = readWaveFile(file);
    if (read.error == WaveError::CannotOpen)
        return mcierr::kFileNotFound;
    if (read.error != WaveError::None)
        return mcierr::kInvalidFile;
    std::unique_ptr<WavePlayer> player = output_->load(read.wave);
    if (!player)
        return mcierr::kWaveOutputsUnsuitable;
    // Stored only once every step has succeeded, so a failed open leaves the alias free.
    open_[alias] = std::move(player);
    return mcierr::kNone;
}

// The one argument of play, stop and close: an open alias.
unsigned long MciInterpreter::findAlias(const QStringList& args, Players::iterator& it)
{
    if (args.isEmpty())
        return mcierr::kMissingParameter;
    // No flags are offered: waiting for the end or a notice would hold up the event loop.
    if (args.size() > 1)
        return mcierr::kUnrecognizedKeyword;
    // The iterator may be used only when the result is kNone, which is 0 and so passes the
    // callers' error test.
    it = open_.find(args[0].toLower());
    return it == open_.end() ? mcierr::kInvalidDeviceName : mcierr::kNone;
}

unsigned long MciInterpreter::play(const QStringList& args)
{
    Players::iterator it;
    if (const unsigned long error = findAlias(args, it))
        return error;
    return it->second->start() ? mcierr::kNone : mcierr::kHardware;
}

unsigned long MciInterpreter::stop(const QStringList& args)
{
    Players::iterator it;
    if (const unsigned long error = findAlias(args, it))
        return error;
    // The player stays in the table, so its alias remains taken until close().
    it->second->stop();
    return mcierr::kNone;
}

unsigned long MciInterpreter::close(const QStringList& args)
{
    Players::iterator it;
    if (const unsigned long error = findAlias(args, it))
        return error;
    // Destroying the player ends its playback and frees the output.
    open_.erase(it);
    return mcierr::kNone;
}
