// The language the game speaks: its own Thai, or English when the player chooses it.
#pragma once

namespace language {

// Switches every text of the game to English, or back to its own Thai. Every open window hears
// of it (QEvent::LanguageChange) and sets its texts again.
void setEnglish(bool on);
bool isEnglish();

// At start, before the first window: the language the player chose in an earlier run. Thai
// loads nothing.
void applySaved();

} // namespace language
