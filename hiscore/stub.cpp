// Placeholder until the hall of fame lands: an empty table, no window.
#include "hiscore/form2.h"
#include "hiscore/hiscore.h"

std::array<HiScoreEntry, kHiScoreEntries> HiScore;

void LoadHiScore()
{
    HiScore = {};
}

void ShowHallOfFame(Dialogs&, QWidget*)
{
}

void HiScoreNewEntry(const QString&, Dialogs&, QWidget*)
{
}
