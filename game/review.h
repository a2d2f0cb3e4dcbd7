// The review window "ทบทวนเกม": the game that ended last, one row per line played, with what
// each line left of the possible codes and what the best guess then was sure to leave.
#pragma once

#include "rules/analysis.h"

#include <QDialog>
#include <QFrame>
#include <QPixmap>
#include <QStringList>

#include <array>
#include <vector>

class Dialogs;
class PictureBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The pictures a review shows, each loaded once for all its rows; the pegs shaped as the board's
// are when "หมุดมีรูปทรง" is checked, drawn at the window's device pixel ratio.
struct ReviewPictures {
    std::array<QPixmap, kPieces> portrait;
    QPixmap redPeg;
    QPixmap yellowPeg;
    static ReviewPictures load(bool pegShapes = false, qreal devicePixelRatio = 1);
};

// One line of the game: its number, its four pieces with their names, its pegs, the codes it
// left, the ruled-out mark, the best worst case and the best guess (or the word that says the
// line's own guess was as good). For assistive technology the row is one list item whose name
// holds all of it; Tab and the arrow keys go from row to row.
class ReviewRow : public QFrame {
    Q_OBJECT
public:
    ReviewRow(const ReviewedLine& line, const QStringList& names, const ReviewPictures& pictures,
              QWidget* parent);

    QLabel* lblLine = nullptr;
    std::array<PictureBox*, kCells> picPiece{};
    std::array<QLabel*, kCells> lblPiece{};
    std::array<PictureBox*, kCells> imgAns{};
    QLabel* lblRemaining = nullptr;
    QLabel* lblRuledOut = nullptr; // shown only for a line that could no longer be the code
    QLabel* lblBest = nullptr;
    // The best guess's four pieces and names, only where the line's own guess was not as good;
    // lblAsGood only where it was.
    std::array<PictureBox*, kCells> picTry{};
    std::array<QLabel*, kCells> lblTry{};
    QLabel* lblAsGood = nullptr;

    // Sets the row's texts again in the language now chosen.
    void retranslate();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ReviewedLine line_;
    QStringList names_;
};

// The lines under the rows, as one stop of Tab after the last row: it lies over them, reads them
// as one text, and wears the rows' dotted frame while it has the focus.
class ReviewSummary : public QFrame {
    Q_OBJECT
public:
    explicit ReviewSummary(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Grey, black text, a fixed size, the game's icon and a close button that Escape presses too,
// as the hall of fame.
class ReviewWindow : public QDialog {
    Q_OBJECT
public:
    ReviewWindow(const GameReview& review, const QStringList& names, QWidget* parent = nullptr,
                 bool pegShapes = false);

    void cmdClose_Click();

    QGroupBox* Frame1 = nullptr;
    QLabel* lblTryHeading = nullptr; // "ควรลอง", over the rows' best guesses
    std::vector<ReviewRow*> rows;
    QLabel* lblLinesUsed = nullptr;
    QLabel* lblReference = nullptr;
    QLabel* lblOptimum = nullptr;
    ReviewSummary* summary = nullptr; // over the three lines above
    QPushButton* cmdClose = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    // Sets the window's texts again in the language now chosen.
    void retranslate();

    GameReview review_;
};

// Reviews the lines played against `secret` and shows the window modally over `parent`, its pegs
// shaped when `pegShapes`; returns when it is closed.
void ShowReview(Dialogs& dialogs, QWidget* parent, const std::vector<PlayedLine>& lines,
                const Code& secret, const QStringList& names, bool pegShapes = false);
