// Fakes of the window's blocking services: they answer at once and record what was asked, in
// one log shared by all of them so that tests can check the order across services.
#pragma once

#include "runtime/dialogs.h"
#include "runtime/mci.h"
#include "runtime/randomdraw.h"

#include <QStringList>

#include <functional>

// Entries read "msg:<title>|<icon>|<text>", "input:<title>|<prompt>", "modal:<objectName>",
// "mci:<command>", "confirm:<title>|<text>".
struct CallLog {
    QStringList calls;
    QStringList matching(const QString& prefix) const;
    void clear() { calls.clear(); }
};

class FakeDialogs final : public Dialogs {
public:
    explicit FakeDialogs(CallLog& log) : log_(log) {}
    void msgBox(QWidget* parent, const QString& prompt, MsgIcon icon, const QString& title) override;
    QString inputBox(QWidget* parent, const QString& prompt, const QString& title) override;
    void showModal(QDialog& window) override;
    bool confirm(QWidget* parent, const QString& prompt, const QString& title) override;

    // What the next questions answer, in turn (true: OK); Cancel once they run out.
    QList<bool> confirmAnswers;
    // What the next input boxes answer, in turn; the empty text (Cancel) once they run out.
    QStringList answers;
    // Run while a message box is "open", e.g. to deliver timer ticks in the middle of it.
    std::function<void()> duringMessage;
    // Run while a modal window is "open", with the window.
    std::function<void(QDialog&)> duringModal;

private:
    CallLog& log_;
};

class FakeMci final : public Mci {
public:
    explicit FakeMci(CallLog& log) : log_(log) {}
    unsigned long mciSendString(const char* command, char* returnString, unsigned returnLength,
                                void* hwndCallback) override;
    unsigned waveOutGetNumDevs() override { return devices; }

    unsigned devices = 1;
    // Commands that fail with this result; every other command succeeds.
    QStringList failing;
    unsigned long failure = 275; // "file not found"
    // The reply buffer's length as last received.
    unsigned lastReturnLength = 0;

private:
    CallLog& log_;
};

// A clock that stands still unless moved, to show that draws within one tick differ.
class FixedClock final : public Clock {
public:
    qint64 now() override { return value; }
    qint64 value = 1'000'000;
};
