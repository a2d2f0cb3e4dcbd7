// The hall-of-fame window "ประวัติคนเก่ง" and the step that enters a winning time.
#pragma once

#include "hiscore/hiscore.h"

#include <QDialog>
#include <QString>

#include <array>

class Dialogs;
class QEvent;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

// One row of the table for the keys and for a screen reader: it lies over the row's rank, name
// and time, draws nothing of its own, and reads as one list item, "อันดับ 1: น้ำฝน 19:00". Tab
// and the arrow keys reach it, a click does not; it wears a dotted frame while it has the focus,
// once keys have moved the focus in the window.
class HallOfFameRow : public QWidget {
    Q_OBJECT
public:
    explicit HallOfFameRow(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// Lists the table with rank, name and time. Creating it loads the table (its Load), so each
// show reads the file afresh; it lives only while it is shown, so its labels always show the
// table as last loaded.
class Form2 : public QDialog {
    Q_OBJECT
public:
    explicit Form2(QWidget* parent = nullptr);

    void cmdClose_Click();

    QGroupBox* Frame1 = nullptr;
    // The headings: Label1[0] rank, Label1[3] name, Label1[1] time; Label1[2] does not exist.
    std::array<QLabel*, 4> Label1{};
    std::array<QLabel*, kHiScoreEntries> Label2{}; // the fixed rank captions "1" ... "10"
    std::array<QLabel*, kHiScoreEntries> Label3{}; // the names
    std::array<QLabel*, kHiScoreEntries> Label4{}; // the times
    QPushButton* cmdClose = nullptr;
    // Over Label2(i), Label3(i) and Label4(i): row i for the keys.
    std::array<HallOfFameRow*, kHiScoreEntries> rows{};

    // Opens on row i (0..9): the row of a new entry, which the window then reads first.
    void openOnRow(int i);

protected:
    void changeEvent(QEvent* event) override;

private:
    void Form_Load();
    // Sets the window's own texts again in the language now chosen; the table's are data.
    void retranslate();
};

// Gives `window` the hall of fame's look: `title` and the game's icon, a fixed dialog border
// around a client area of this size in twips, grey with black text, and the type in which a
// line of Thai fits a 225-twip label.
void setHallOfFameLook(QDialog* window, const QString& title, int widthTwips, int heightTwips);

// Opens the hall of fame modally over `parent`, on row `newEntry` when it is 0..9 (where a win has
// just entered), else as it always opens; returns when the player has closed it.
void ShowHallOfFame(Dialogs& dialogs, QWidget* parent, int newEntry = -1);

// The game time a time text such as "03:07 [00:12]" holds: its first five characters.
QString hiScoreGameTime(const QString& timeText);

// After a win: when the game time (the first five characters of the stored time text) beats
// the tenth time, asks for the player's name, enters, sorts and saves the table and shows it.
void HiScoreNewEntry(const QString& timeText, Dialogs& dialogs, QWidget* parent);
