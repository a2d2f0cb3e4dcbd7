// The multimedia command strings of the sound cues, in the order each operation sends them.
#pragma once

// Standard C++ only: the Windows build of the cue checks includes this without Qt.
#include <array>
#include <cstring>
#include <string>
#include <string_view>

namespace mcicmd {

// Every command goes with a reply buffer of this many characters, blank-filled at the start of
// each operation and shared by its commands; its text is never used.
inline constexpr unsigned kReplyLength = 128;

struct ReplyBuffer {
    // One more than the length, so that the blanks stay terminated whatever comes back.
    std::array<char, kReplyLength + 1> text;
    ReplyBuffer()
    {
        std::memset(text.data(), ' ', kReplyLength);
        text[kReplyLength] = '\0';
    }
};

// StopWave: stop and close whatever plays under the alias "sound".
inline constexpr std::array<std::string_view, 2> kStopWave{"stop sound", "close sound"};
// StopAllSound: both aliases; "midi" is never opened by the game, only stopped.
inline constexpr std::array<std::string_view, 4> kStopAllSound{"stop sound", "stop midi",
                                                               "close sound", "close midi"};

// PlayWave, after StopWave: the open of the file under "sound", then play, which has no wait
// flag so that the game goes on while the cue plays.
inline constexpr std::string_view kOpenPrefix = "open waveaudio!";
inline constexpr std::string_view kOpenSuffix = " alias sound";
inline constexpr std::string_view kPlay = "play sound";

inline std::string openWave(std::string_view file)
{
    return std::string(kOpenPrefix).append(file).append(kOpenSuffix);
}

} // namespace mcicmd
