// The multimedia command-string interface the sound cues go through, and the wave device count.
#pragma once

#include <memory>

class Mci {
public:
    virtual ~Mci() = default;
    // Runs one command string; 0 on success, an error number otherwise. The reply text is
    // written into returnString (at most returnLength characters, terminated).
    virtual unsigned long mciSendString(const char* command, char* returnString,
                                        unsigned returnLength, void* hwndCallback) = 0;
    // How many wave output devices the system has.
    virtual unsigned waveOutGetNumDevs() = 0;
};

// The system's own multimedia commands: winmm on Windows, our own interpreter with Qt
// Multimedia playback elsewhere.
std::unique_ptr<Mci> createSystemMci();
