// The cue command table: the sound module's operations sent in its order, and its text form.
#include "cue_table.h"

#include "runtime/mci_commands.h"

#include <cstdio>
#include <sstream>
#include <string_view>

namespace {

constexpr std::string_view kTableArgument = "--cue-table";
constexpr std::string_view kCountArgument = "--device-count";

// Sends as the sound module does: one blank-filled buffer per operation, StopWave's own inside
// PlayWave; but every command is sent whatever the device count, and every answer is kept.
class Recorder {
public:
    // Keeps only a reference, so the Mci must outlive the recorder.
    explicit Recorder(Mci& mci) : mci_(mci) {}

    void PlayWave(const std::string& file)
    {
        // The label goes to StopWave too, so the stop commands sent before this open are recorded
        // under this cue, not as a StopWave of their own.
        const std::string operation = "PlayWave " + file;
        StopWave(operation);
        // Open and play share this buffer, so play starts with whatever reply open left in it.
        mcicmd::ReplyBuffer reply;
        send(operation, mcicmd::openWave(file), reply);
        send(operation, mcicmd::kPlay, reply);
    }
    // What PlayWave would meet if its StopWave had left the alias open.
    void openWhileOpen(const std::string& file)
    {
        mcicmd::ReplyBuffer reply;
        send("open, alias busy", mcicmd::openWave(file), reply);
    }
    void StopWave(const std::string& operation)
    {
        mcicmd::ReplyBuffer reply;
        for (const std::string_view command : mcicmd::kStopWave)
            send(operation, command, reply);
    }
    void StopAllSound(const std::string& operation)
    {
        mcicmd::ReplyBuffer reply;
        for (const std::string_view command : mcicmd::kStopAllSound)
            send(operation, command, reply);
    }

    std::vector<CueAnswer> answers;

private:
    void send(const std::string& operation, std::string_view command, mcicmd::ReplyBuffer& reply)
    {
        // The copy gives mciSendString a terminated string, which a string_view does not promise,
        // and then becomes the recorded command.
        std::string text(command);
        const unsigned long result =
            mci_.mciSendString(text.c_str(), reply.text.data(), mcicmd::kReplyLength, nullptr);
        answers.push_back({operation, std::move(text), result});
    }

    Mci& mci_;
};

} // namespace

CueAnswer deviceCount(Mci& mci)
{
    // No command string is sent here; the function's name fills the command column.
    return {"HasWaveDevice", "waveOutGetNumDevs", mci.waveOutGetNumDevs()};
}

std::vector<CueAnswer> runCueTable(Mci& mci)
{
    Recorder r(mci);
    r.answers.push_back(deviceCount(mci));
    // The first cue meets nothing open; each later one cuts off the one before.
    for (const char* cue : kCueFiles)
        r.PlayWave(cue);
    // The last cue of the loop has had no StopWave after it, so this open follows with none in
    // between.
    r.openWhileOpen(kCueFiles[0]);
    r.StopWave("StopWave");
    for (const char* file : {kMissingFile, kDirectoryFile, kTextFile})
        r.PlayWave(file);
    r.StopAllSound("StopAllSound, nothing open");
    r.PlayWave(kCueFiles[0]);
    r.StopAllSound("StopAllSound, a cue open");
    // The answers are a member, not a local variable, so without the move they would be copied.
    return std::move(r.answers);
}

std::string formatCueAnswers(const std::vector<CueAnswer>& answers)
{
    std::string text;
    // Nothing is escaped: a tab or line feed inside a field would break the line for
    // parseCueAnswers.
    for (const CueAnswer& a : answers)
        text += a.operation + '\t' + a.command + '\t' + std::to_string(a.result) + '\n';
    return text;
}

bool parseCueAnswers(const std::string& text, std::vector<CueAnswer>& answers)
{
    // On a false return, the answers parsed before the bad line stay in the vector.
    answers.clear();
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::erase(line, '\r');
        const size_t first = line.find('\t');
        // Without a first tab the search is skipped, since npos + 1 wraps to 0 and would start
        // again at the line's beginning.
        const size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
        if (second == std::string::npos)
            return false;
        const std::string number = line.substr(second + 1);
        // Digits only, because stoul alone would take leading blanks, a sign or trailing text. A
        // third tab fails here too.
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
            return false;
        // For "HasWaveDevice", "waveOutGetNumDevs" and 1, the tabs are at 13 and 31, so the
        // command is the 17 characters from 14.
        answers.push_back({line.substr(0, first), line.substr(first + 1, second - first - 1),
                           std::stoul(number)});
    }
    return true;
}

bool isCueProgramCall(int argc, char** argv)
{
    return argc == 2 && (argv[1] == kTableArgument || argv[1] == kCountArgument);
}

int runCueProgram(Mci& mci, int argc, char** argv)
{
    if (!isCueProgramCall(argc, argv)) {
        std::fprintf(stderr, "usage: %s %s|%s\n", argv[0], kTableArgument.data(),
                     kCountArgument.data());
        return 2;
    }
    // The check above leaves two possible arguments, so whatever is not the count is the table.
    const std::string text = formatCueAnswers(argv[1] == kCountArgument
                                                  ? std::vector<CueAnswer>{deviceCount(mci)}
                                                  : runCueTable(mci));
    std::fputs(text.c_str(), stdout);
    // Output is buffered, so a failed write may show only at the flush.
    return std::fflush(stdout) == 0 ? 0 : 1;
}
