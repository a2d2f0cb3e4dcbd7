// The step of a win that may enter the game time into the hall of fame.
#include "hiscore/form2.h"

#include "hiscore/hiscore_file.h"
#include "rules/texts.h"
#include "runtime/dialogs.h"

#include <QCoreApplication>

namespace {
const QString kTitle = QStringLiteral("Tovrask");

// The row of the table as loaded again that holds the win just saved, or -1. Another entry of
// the same name and time reads the same, so the first that matches serves.
int newEntryRow(HiScoreEntered entered, const QString& typed, const QString& time)
{
    if (entered != HiScoreEntered::Saved)
        return -1;
    const QString name = cleanHiScoreName(typed);
    const HiScoreLabelTexts& shown = hiScoreLabelTexts();
    for (int i = 0; i < kHiScoreEntries; ++i)
        if (shown.Label3[i] == name && shown.Label4[i] == time)
            return i;
    return -1;
}
} // namespace

QString hiScoreGameTime(const QString& timeText)
{
    return timeText.left(5);
}

void HiScoreNewEntry(const QString& timeText, Dialogs& dialogs, QWidget* parent)
{
    const QString t = hiScoreGameTime(timeText);
    if (!hiScoreEnters(t))
        return;

    // Cancel answers the empty text, which is stored all the same.
    const QString name = dialogs.inputBox(
        parent,
        QCoreApplication::translate("Form2", "คุณใช้เวลาไป ") + t + u'\n'
            + QCoreApplication::translate("Form2", "ขอชื่อของคุณ:"),
        kTitle);
    // Another copy of the game may have saved since: the entry goes into the table as the file
    // holds it now, or, when that no longer lets it in, the window shows that table without it.
    const HiScoreEntered entered = EnterHiScore(name, t);
    if (entered == HiScoreEntered::NoLongerEnters)
        dialogs.msgBox(parent, noLongerEntersText(), MsgIcon::Information, kTitle);
    if (entered == HiScoreEntered::NotSaved || entered == HiScoreEntered::MaybeDamaged) {
        dialogs.msgBox(parent, hiScoreNotSavedText(entered == HiScoreEntered::MaybeDamaged),
                       MsgIcon::Information, kTitle);
    }
    LoadHiScore();
    ShowHallOfFame(dialogs, parent, newEntryRow(entered, name, t));
}
