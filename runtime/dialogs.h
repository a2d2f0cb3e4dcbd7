// The modal services the game asks of the window: message box, input box, showing a window modally.
#pragma once

#include <QString>

#include <memory>

class QDialog;
class QInputDialog;
class QMessageBox;
class QWidget;

enum class MsgIcon { None, Information };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A modal message with an OK button only; an empty title shows the application's own name.
    virtual void msgBox(QWidget* parent, const QString& prompt, MsgIcon icon, const QString& title) = 0;
    // A modal box asking for one line of text; its answer field starts empty and Cancel answers
    // the empty text.
    virtual QString inputBox(QWidget* parent, const QString& prompt, const QString& title) = 0;
    // Shows the window modally and returns when it has been closed.
    virtual void showModal(QDialog& window) = 0;
    // A modal question with OK and Cancel buttons, Cancel the default: true for OK.
    virtual bool confirm(QWidget* parent, const QString& prompt, const QString& title) = 0;
};

// The game's message box and name prompt as the player sees them, ready to be shown: Thai buttons
// ("ตกลง", "ยกเลิก"), the prompt as plain text, Return to accept and Escape to cancel. An empty
// title shows the application's own name.
std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, const QString& prompt, MsgIcon icon,
                                            const QString& title);
// The question of confirm(): the question icon, "ตกลง" and "ยกเลิก", Cancel the default and
// Escape's button.
std::unique_ptr<QMessageBox> makeQuestionBox(QWidget* parent, const QString& prompt,
                                             const QString& title);
std::unique_ptr<QInputDialog> makeInputBox(QWidget* parent, const QString& prompt,
                                           const QString& title);

// The real boxes, on top of QMessageBox, QInputDialog and QDialog::exec.
class QtDialogs final : public Dialogs {
public:
    void msgBox(QWidget* parent, const QString& prompt, MsgIcon icon, const QString& title) override;
    QString inputBox(QWidget* parent, const QString& prompt, const QString& title) override;
    void showModal(QDialog& window) override;
    bool confirm(QWidget* parent, const QString& prompt, const QString& title) override;
};
