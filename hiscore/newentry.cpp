// The step of a win that may enter the game time into the hall of fame.
#include "hiscore/form2.h"

#include "hiscore/hiscore_file.h"
#include "runtime/dialogs.h"

namespace {
const QString kTitle = QStringLiteral("Tovrask");
} // namespace

QString hiScoreGameTime(const QString& timeText)
{
    return timeText.left(5);
}

bool hiScoreEnters(const QString& gameTime)
{
    // From 100 minutes on the five characters hold three minute digits ("100:0"): such a time
    // is slower than any time of the table, though as text it would sort among them.
    if (gameTime.size() < 3 || gameTime[2] != u':')
        return false;
    return gameTime < HiScore[kHiScoreEntries - 1].Time;
}

void HiScoreNewEntry(const QString& timeText, Dialogs& dialogs, QWidget* parent)
{
    const QString t = hiScoreGameTime(timeText);
    if (!hiScoreEnters(t))
        return;

    // Cancel answers the empty text, which is stored all the same.
    const QString name = dialogs.inputBox(
        parent, QStringLiteral("คุณใช้เวลาไป ") + t + u'\n' + QStringLiteral("ขอชื่อของคุณ:"),
        kTitle);
    // The new time always takes the place of the tenth.
    HiScoreEntry& tenth = HiScore[kHiScoreEntries - 1];
    tenth.Name = cleanHiScoreName(name);
    tenth.Time = t;
    SortHiScore(0, kHiScoreEntries - 1);
    if (!SaveHiScore()) {
        dialogs.msgBox(parent,
                       QStringLiteral("บันทึกประวัติคนเก่งลงแฟ้ม HISCORE.TXT ไม่ได้")
                           + u'\n' + QStringLiteral("ประวัติเดิมยังอยู่ครบเหมือนเดิม"),
                       MsgIcon::Information, kTitle);
    }
    LoadHiScore();
    ShowHallOfFame(dialogs, parent);
}
