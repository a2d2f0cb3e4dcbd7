// The step of a win that may enter the game time into the hall of fame.
#include "hiscore/form2.h"

#include "hiscore/hiscore_file.h"
#include "runtime/dialogs.h"

namespace {
const QString kTitle = QStringLiteral("Tovrask");

// Said when other copies of the game filled the table with ten faster times while the player
// typed the name: the win stays out of the hall of fame.
QString noLongerEntersText()
{
    return QStringLiteral("เสียดายจัง มีคนทำเวลาดีกว่าคุณครบสิบคนไปก่อนแล้ว");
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
        parent, QStringLiteral("คุณใช้เวลาไป ") + t + u'\n' + QStringLiteral("ขอชื่อของคุณ:"),
        kTitle);
    // Another copy of the game may have saved since: the entry goes into the table as the file
    // holds it now, or, when that no longer lets it in, the window shows that table without it.
    const HiScoreEntered entered = EnterHiScore(name, t);
    if (entered == HiScoreEntered::NoLongerEnters)
        dialogs.msgBox(parent, noLongerEntersText(), MsgIcon::Information, kTitle);
    if (entered == HiScoreEntered::NotSaved || entered == HiScoreEntered::MaybeDamaged) {
        const QString kept = entered == HiScoreEntered::NotSaved
            ? QStringLiteral("ประวัติเดิมยังอยู่ครบเหมือนเดิม")
            : QStringLiteral("ประวัติเดิมในแฟ้มอาจเสียหาย");
        dialogs.msgBox(parent,
                       QStringLiteral("บันทึกประวัติคนเก่งลงแฟ้ม HISCORE.TXT ไม่ได้") + u'\n' + kept,
                       MsgIcon::Information, kTitle);
    }
    LoadHiScore();
    ShowHallOfFame(dialogs, parent);
}
