// The sound module's command sequences replayed on a multimedia command implementation, every
// answer kept: the one table that winmm under Wine and our own interpreter both run.
#pragma once

// Standard C++ only: the Windows program is built from this without Qt.
#include "runtime/mci.h"

#include <array>
#include <string>
#include <vector>

struct CueAnswer {
    std::string operation; // the sound module's operation, with its file
    std::string command;   // the command string sent, or "waveOutGetNumDevs"
    unsigned long result;  // the command's result, or the device count
};

// The files the table opens by bare name from the current directory: the game's four cues, and
// one of each kind of file that cannot be played.
inline constexpr std::array<const char*, 4> kCueFiles{"start.wav", "guess.wav", "timeup.wav",
                                                      "exit.wav"};
inline constexpr const char* kMissingFile = "missing.wav";
inline constexpr const char* kDirectoryFile = "folder.wav";
inline constexpr const char* kTextFile = "text.wav";

CueAnswer deviceCount(Mci& mci);
// The device count, then each cue in turn, a second open while a cue is open, StopWave, the
// three unplayable files, StopAllSound with nothing open, a cue again and StopAllSound over it.
std::vector<CueAnswer> runCueTable(Mci& mci);

// One answer a line: operation, command and result, separated by tabs.
std::string formatCueAnswers(const std::vector<CueAnswer>& answers);
// False when a line is not of that form; carriage returns are ignored.
bool parseCueAnswers(const std::string& text, std::vector<CueAnswer>& answers);

// The command line of a program that runs the table: "--cue-table" or "--device-count".
bool isCueProgramCall(int argc, char** argv);
// Prints the table or the count, as asked; returns the exit code.
int runCueProgram(Mci& mci, int argc, char** argv);
