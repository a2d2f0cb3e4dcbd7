// Fakes of the window's blocking services.
#include "fakes.h"

#include <QDialog>

QStringList CallLog::matching(const QString& prefix) const
{
    QStringList out;
    for (const QString& c : calls)
        if (c.startsWith(prefix))
            out << c;
    return out;
}

void FakeDialogs::msgBox(QWidget*, const QString& prompt, MsgIcon icon, const QString& title)
{
    // The entry is logged before the hook runs, so nested messages follow it. With an empty title
    // and any icon but Information it reads "msg:|none|PlayWave Error!".
    log_.calls << QStringLiteral("msg:%1|%2|%3")
                      .arg(title, icon == MsgIcon::Information ? QStringLiteral("info")
                                                               : QStringLiteral("none"),
                           prompt);
    // A copy: what runs may replace the hook, for a message it opens in turn.
    if (const auto during = duringMessage)
        during();
}

QString FakeDialogs::inputBox(QWidget*, const QString& prompt, const QString& title)
{
    log_.calls << QStringLiteral("input:%1|%2").arg(title, prompt);
    // Answers are used up front to back; once none are left, the caller gets a null string.
    return answers.isEmpty() ? QString() : answers.takeFirst();
}

void FakeDialogs::showModal(QDialog& window)
{
    log_.calls << QStringLiteral("modal:%1").arg(window.objectName());
    // Runs inside the call, so the hook acts while the caller still waits for the window.
    if (duringModal)
        duringModal(window);
}

bool FakeDialogs::confirm(QWidget*, const QString& prompt, const QString& title)
{
    log_.calls << QStringLiteral("confirm:%1|%2").arg(title, prompt);
    // The emptiness test must come first, as takeFirst needs an element; an unanswered question
    // counts as no.
    return !confirmAnswers.isEmpty() && confirmAnswers.takeFirst();
}

unsigned long FakeMci::mciSendString(const char* command, char* returnString,
                                     unsigned returnLength, void*)
{
    const QString cmd = QString::fromLocal8Bit(command);
    log_.calls << QStringLiteral("mci:") + cmd;
    lastReturnLength = returnLength;
    if (returnString && returnLength)
        returnString[0] = '\0';
    // Matches the whole command without the log's "mci:" prefix; failed commands are logged too.
    return failing.contains(cmd) ? failure : 0;
}
