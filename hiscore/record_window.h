// The record window "สถิติ": the player's games so far, their wins by line as bars, the lines
// used against the saved optimal strategy for the same codes, the times, and a reset.
#pragma once

#include "hiscore/record_file.h"
#include "rules/record.h"

#include <QDialog>
#include <QFrame>

#include <array>
#include <vector>

class Dialogs;
class QGroupBox;
class QLabel;
class QPushButton;

// One figure of the window, or one bar: a row that takes the keyboard focus, and that a screen
// reader reads as one item named with what it shows. Up and Down go from row to row.
class RecordItem : public QFrame {
    Q_OBJECT
public:
    explicit RecordItem(const QString& name, QWidget* parent);

    // A figure: the text it shows and is read by.
    void setFigure(const QString& text);
    // A bar of wins on line `line`, `games` of them, drawn against the longest bar's `most`;
    // read as `text`.
    void setBar(int line, int games, int most, const QString& text);

    QLabel* lblText = nullptr;   // the figure, or a bar's count
    QLabel* lblLine = nullptr;   // a bar's line number; none for a figure
    // The bar's length as a share of its room, 0..1.
    double barShare() const { return share_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    double share_ = 0;
};

// Grey, black text, a fixed size, the game's icon and a close button that Escape presses too,
// as the hall of fame. Creating it reads the record, as the hall of fame reads its table.
class RecordWindow : public QDialog {
    Q_OBJECT
public:
    explicit RecordWindow(Dialogs& dialogs, QWidget* parent = nullptr);

    void cmdReset_Click();
    void cmdClose_Click();

    const RecordFigures& figures() const { return figures_; }

    QGroupBox* Frame1 = nullptr;
    RecordItem* lblPlayed = nullptr;
    RecordItem* lblWon = nullptr;
    RecordItem* lblShare = nullptr;
    RecordItem* lblStreak = nullptr;
    RecordItem* lblBestStreak = nullptr;
    QLabel* lblBarHeading = nullptr;
    std::array<RecordItem*, kLines> barLine{}; // wins on lines 1..8
    RecordItem* lblAverage = nullptr;
    RecordItem* lblBestTime = nullptr;
    RecordItem* lblMedianTime = nullptr;
    // Only while the record says that the one before it could not be read; none otherwise, so
    // that nothing unseen stands among the figures for a screen reader.
    RecordItem* lblUnreadable = nullptr;
    QPushButton* cmdReset = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void Form_Load();
    void retranslate();

    Dialogs& dialogs_;
    RecordLoaded loaded_;
    RecordFigures figures_;
};

// Opens the record modally over `parent`; returns when the player has closed it.
void ShowRecord(Dialogs& dialogs, QWidget* parent);
