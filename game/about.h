// The window "เกี่ยวกับ Tovrask": the game's version, its licence and the notices of what ships
// beside it.
#pragma once

#include <QDialog>
#include <QString>

class Dialogs;
class QEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// Grey with black text and a fixed size, as the hall of fame. The licence and the notices stand
// in a read-only text view that takes the focus, so that the keys and a screen reader read them
// line by line; Tab goes on to ปิด, and ปิด or Escape closes the window.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    // `notices`: the notices of the libraries shipped beside the program, or empty where the
    // program ships none.
    explicit AboutBox(const QString& notices, QWidget* parent = nullptr);

    void cmdClose_Click();

    // The game's version, as the build gives it ("1.2.0").
    static QString version();

    QLabel* lblName = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblLicence = nullptr;
    QLabel* lblNotices = nullptr; // the text view's caption
    QPlainTextEdit* txtNotices = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QString notices_;
};

// The game's own licence (LICENSE), carried in the program.
QString aboutLicenceText();

// The notices file that the Windows packages put beside the program (NOTICES.txt), or the
// empty text where there is none.
QString aboutNoticesText();

// Opens the window modally over `parent`; returns when the player has closed it.
void ShowAbout(Dialogs& dialogs, QWidget* parent);
