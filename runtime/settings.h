// The player's own choices beyond the game's: one small file in the play folder, beside
// HISCORE.TXT, written only once the player makes a choice.
#pragma once

#include <QString>

// The file holds one choice a line, "name=1" or "name=0", in UTF-8. Lines it does not know are
// kept as they are when a choice is written, so that a newer copy's choices survive an older
// one. A missing or unreadable file, or a line that is not a choice, reads as the default.
namespace settings {

// The file's name in the play folder (the current directory).
inline constexpr const char* kFileName = "TOVRASK.INI";

// The choices, by the names the file keeps them under.
inline constexpr const char* kPegShapes = "pegshapes";
inline constexpr const char* kEnglish = "english";

// A choice as the file holds it now; `fallback` when it holds none.
bool flag(const char* name, bool fallback = false);
// Keeps a choice in the file, replacing the file whole in one rename (or, in a folder that takes
// no new file, rewriting it in place). False when the choice could not be kept; the game goes on
// with it for this run all the same.
bool setFlag(const char* name, bool on);

} // namespace settings
