// The system's multimedia commands: our own interpreter and wave reader on every system, playing
// through winmm's waveOut on Windows and through Qt Multimedia elsewhere.
#include "runtime/mci.h"

#include "runtime/mci_interpreter.h"
#include "runtime/waveplayer.h"

// This is the only place that chooses between the two outputs.
//
// Windows' own command interpreter is not used: its "open waveaudio!FILE" opens the file's full
// path through the ANSI file calls, so a cue in a folder whose name the system's code page cannot
// spell (Thai letters on a code page 1252 system, %APPDATA% under a Thai account name) does not
// open, whatever the encoding of the command itself. Our reader opens the file by its Unicode
// name, and waveOut plays the samples from memory.
std::unique_ptr<Mci> createSystemMci()
{
#ifdef _WIN32
    return std::make_unique<MciInterpreter>(createWinmmWaveOutput());
#else
    return std::make_unique<MciInterpreter>(createQtWaveOutput());
#endif
}
