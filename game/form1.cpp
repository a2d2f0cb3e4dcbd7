// The main window's event handlers: a game from its start to its ending.
#include "game/form1.h"

#include "game/review.h"
#include "game/rules.h"
#include "game/selection.h"
#include "hiscore/form2.h"
#include "hiscore/hiscore.h"
#include "runtime/dialogs.h"
#include "runtime/keys.h"
#include "runtime/picturebox.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

// Every change of a name is told to assistive technology, and a screen reader speaks the focus's
// new name: an unchanged name is not set again.
void setAccessibleNameOnce(QWidget* widget, const QString& name)
{
    if (widget->accessibleName() != name)
        widget->setAccessibleName(name);
}

} // namespace

Form1::Form1(Dialogs& dialogs, Mci& mci, Clock& clock, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), sound_(mci, dialogs), draw_(clock)
{
    sound_.setParentWindow(this);
    buildControls();
    buildMenus();
    Form_Load();
}

Form1::~Form1() = default;

void Form1::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

void Form1::Form_Unload()
{
    // Nothing cancels the close: a running game is not scored and nothing is written.
    sound_.StopAllSound();
    Timer1->stop();
    QCoreApplication::quit();
}

void Form1::mnuGameItem_Click(int index)
{
    switch (index) {
    case 0:
        newGame();
        break;
    case 2:
        ShowHallOfFame(dialogs_, this);
        break;
    case 4:
        close();
        break;
    default:
        break;
    }
}

void Form1::cmdStart_Click()
{
    mnuGameItem_Click(0);
}

void Form1::cmdHint_Click()
{
    GameOver();
}

void Form1::mnuOptionItem_Click(int index)
{
    if (index != 0)
        return;
    // The flag and the check mark are each inverted on their own.
    state_.bSound = !state_.bSound;
    mnuOptionItem[0]->setChecked(!mnuOptionItem[0]->isChecked());
}

void Form1::mnuGameReview_Click()
{
    if (!state_.bPlaying && mnuGameReview->isEnabled())
        ShowReview(dialogs_, this, lastGame_, vColorName);
}

void Form1::newGame()
{
    if (state_.bPlaying)
        return;
    mnuGameReview->setEnabled(false);
    if (state_.bSound)
        sound_.PlayWave(QStringLiteral("start.wav"));
    for (int line = 1; line <= kLines; ++line) {
        for (int i = 0; i < kCells; ++i) {
            clearCell(picLine(line)[i]);
            clearCell(imgAns(line)[i]);
        }
    }
    // The roll through the secret line; it makes no pause.
    for (int round = 0; round < 100; ++round)
        for (int s = 0; s < kCells; ++s)
            picLine(9)[s]->setPicture(picColor[draw_.piece()]->picture());
    for (int s = 0; s < kCells; ++s) {
        picLine(9)[s]->setPicture(picQ);
        picLine(9)[s]->setAccessibleName(QString());
    }
    resetForNewGame(state_, drawSecret(draw_));
    ++game_;
    pendingLine_ = 0;
    setPlayingControls(true);
    mnuTime->setText(QStringLiteral("00:00 [00:00]"));
    picMax->hide();
    Timer1->start();
    // The board takes the keyboard focus at its leftmost cell; nothing of it shows until the
    // player uses the board's keys.
    selected_ = 0;
    keysUsed_ = false;
    showSelection(false);
    picLine(state_.nLine)[selected_]->setFocus(Qt::OtherFocusReason);
}

void Form1::setPlayingControls(bool playing)
{
    mnuGameItem[0]->setEnabled(!playing);
    cmdStart->setEnabled(!playing);
    cmdHint->setEnabled(playing);
}

void Form1::setCell(PictureBox* cell, int piece)
{
    cell->setPicture(picColorX[piece]);
    cell->setAccessibleName(vColorName.value(piece));
}

void Form1::clearCell(PictureBox* cell)
{
    cell->clearPicture();
    cell->setAccessibleName(QString());
}

bool Form1::picLine_DragDrop(int line, int index, int piece)
{
    if (pendingLine_ != 0 || state_.nLine != line || state_.guess(line, index) != kEmpty
        || !state_.bPlaying)
        return false;
    if (piece < 0 || piece >= kPieces || picColor[piece]->picture().isNull())
        return false; // only a piece that is in its palette slot can be placed
    setCell(picLine(line)[index], piece);
    clearCell(picColor[piece]);
    state_.guess(line, index) = piece;
    showSelection(false);
    for (int i = 0; i < kCells; ++i)
        if (state_.guess(line, i) == kEmpty)
            return true;
    // The line is complete. Scoring it may open a message, which must not happen inside the
    // drop: it runs as soon as the drop has returned.
    pendingLine_ = line;
    QMetaObject::invokeMethod(
        this, [this, line] { completeLine(line); }, Qt::QueuedConnection);
    return true;
}

bool Form1::stillPlaying(int game) const
{
    return state_.bPlaying && !ending_ && game_ == game;
}

void Form1::completeLine(int line)
{
    const int game = game_;
    if (state_.bSound)
        sound_.PlayWave(QStringLiteral("guess.wav"));
    // The cue's error message lets other events run while it is open; the line stays pending,
    // so no piece of it moves, and a game that has ended meanwhile scores nothing more.
    if (!stillPlaying(game))
        return;
    pendingLine_ = 0;
    const LineScore score = scoreLine(state_, line);
    for (int u = 0; u < score.common; ++u) {
        PictureBox* peg = imgAns(line)[u];
        const bool red = u < score.exact;
        peg->setPicture(red ? imgB : imgW);
        peg->setAccessibleName(red ? QStringLiteral("ถูกตัว ถูกตำแหน่ง") : QStringLiteral("ถูกตัว"));
    }
    // What a sighted player reads off the pegs.
    imgAns(line)[0]->setAccessibleName(lineResultText(line, score));
    RestorePalette();
    const bool boardHadFocus = focusWidget() == picLine(line)[selected_];
    const LineOutcome outcome = advanceLine(state_, line, score);
    if (line < kLines && state_.nMaxLine == kLines)
        picMax->hide();
    if (outcome == LineOutcome::Continue) {
        selected_ = 0;
        showSelection(false);
        if (boardHadFocus)
            picLine(state_.nLine)[selected_]->setFocus(Qt::OtherFocusReason);
    }
    // Read out once the focus has moved on: a screen reader cuts off what it was saying for
    // the latest news, and the result is what the player waits for.
    imgAns(line)[0]->announce();
    if (outcome == LineOutcome::Win)
        GameEnd();
    else if (outcome == LineOutcome::Lose)
        GameOver();
}

void Form1::picLine_DblClick(int line, int index)
{
    if (pendingLine_ != 0 || state_.nLine != line || state_.guess(line, index) == kEmpty
        || !state_.bPlaying)
        return;
    clearCell(picLine(line)[index]);
    const int p = state_.guess(line, index);
    setCell(picColor[p], p); // the piece returns to its slot
    state_.guess(line, index) = kEmpty;
    showSelection(false);
}

void Form1::keyPressEvent(QKeyEvent* event)
{
    if (!boardKey(event))
        QMainWindow::keyPressEvent(event);
}

bool Form1::boardKey(QKeyEvent* event)
{
    const int slot = paletteSlotForKey(*event);
    const int key = event->key();
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool takeBack = plain && (key == Qt::Key_Backspace || key == Qt::Key_Delete);
    const bool move = plain && (key == Qt::Key_Left || key == Qt::Key_Right);
    if ((slot < 0 && !takeBack && !move) || !state_.bPlaying)
        return false;
    event->accept();
    keysUsed_ = true;
    const int line = state_.nLine;
    // A completed line waiting to be scored takes nothing more, as a drop would not.
    if (pendingLine_ == 0) {
        // The same ways in as the mouse's: a drop of the piece, a double-click on the cell.
        if (slot >= 0) {
            if (picLine_DragDrop(line, selected_, slot) && pendingLine_ == 0)
                selected_ = cellAfterPlacing(state_, line, selected_);
        } else if (takeBack) {
            const int cell = cellToTakeBack(state_, line, selected_);
            if (cell >= 0) {
                selected_ = cell;
                picLine_DblClick(line, cell);
            }
        } else {
            selected_ = std::clamp(selected_ + (key == Qt::Key_Left ? -1 : 1), 0, kCells - 1);
        }
    }
    showSelection(true);
    picLine(state_.nLine)[selected_]->setFocus(Qt::OtherFocusReason);
    return true;
}

QString Form1::cellName(int line, int cell) const
{
    const int piece = state_.guess(line, cell);
    return piece == kEmpty ? QString() : vColorName.value(piece);
}

void Form1::showSelection(bool fromKeys)
{
    const int line = state_.nLine;
    if (namedLine_ != 0 && (namedLine_ != line || namedCell_ != selected_)) {
        PictureBox* old = picLine(namedLine_)[namedCell_];
        old->setSelected(false);
        old->setFocusPolicy(Qt::NoFocus);
        setAccessibleNameOnce(old, cellName(namedLine_, namedCell_));
    }
    namedLine_ = line;
    namedCell_ = selected_;
    PictureBox* cell = picLine(line)[selected_];
    cell->setSelected(keysUsed_ && state_.bPlaying);
    // Tab reaches the board at its selected cell, and a click does not move the focus there.
    cell->setFocusPolicy(Qt::TabFocus);
    setAccessibleNameOnce(cell, selectedCellText(state_, vColorName, line, selected_));
    if (fromKeys && state_.guess(line, selected_) != kEmpty)
        Label2->setText(vColorName.value(state_.guess(line, selected_)));
}

void Form1::picLine_MouseMove(int line, int index)
{
    if (state_.guess(line, index) != kEmpty && state_.bPlaying)
        Label2->setText(vColorName.value(state_.guess(line, index)));
}

void Form1::picColor_MouseMove(int index)
{
    Label2->setText(vColorName.value(index));
}

void Form1::Form_MouseMove()
{
    Label2->setText(QString());
}

void Form1::RestorePalette()
{
    for (int i = 0; i < kPieces; ++i)
        setCell(picColor[i], i);
}

void Form1::RevealSecret()
{
    for (int s = 0; s < kCells; ++s)
        setCell(picLine(9)[s], state_.nSecret[s]);
}

void Form1::Timer1_Timer()
{
    if (ending_)
        return;
    const int game = game_;
    if (tickClock(state_)) {
        if (state_.bSound)
            sound_.PlayWave(QStringLiteral("timeup.wav"));
        // While the cue's error message was open, the game may have been given up or ended by
        // its pending line: the rest of this tick belongs to a game that is over.
        if (!stillPlaying(game))
            return;
        picMax->show();
    }
    const QString text = MakeTimeText(state_);
    mnuTime->setText(text);
    lblTime->setText(text);
}

void Form1::GameEnd()
{
    // One ending at a time: another one reached while this one's messages are open is the
    // same game ending twice.
    if (ending_)
        return;
    ending_ = true;
    if (state_.bSound)
        sound_.PlayWave(QStringLiteral("exit.wav"));
    RevealSecret();
    dialogs_.msgBox(this, QStringLiteral("เก่งจริง ๆ ลองเล่นอีกทีซิ จะเก่งจริงหรือเปล่า"),
                    MsgIcon::Information, title());
    ending_ = false;
    state_.bPlaying = false;
    showSelection(false);
    Timer1->stop();
    HiScoreNewEntry(mnuTime->text(), dialogs_, this);
    RestorePalette();
    setPlayingControls(false);
    lastGame_ = playedLines(state_, pendingLine_);
    mnuGameReview->setEnabled(true);
}

void Form1::GameOver()
{
    // One ending at a time: another one reached while this one's messages are open is the
    // same game ending twice.
    if (ending_)
        return;
    ending_ = true;
    if (state_.bSound)
        sound_.PlayWave(QStringLiteral("exit.wav"));
    RevealSecret();
    dialogs_.msgBox(this, QStringLiteral("ห่วยจริง ๆ แค่นี้ก็คิดไม่ออก แล้วจะไปทำอะไรกิน"),
                    MsgIcon::Information, title());
    ending_ = false;
    state_.bPlaying = false;
    showSelection(false);
    RestorePalette();
    setPlayingControls(false);
    Timer1->stop();
    lastGame_ = playedLines(state_, pendingLine_);
    mnuGameReview->setEnabled(true);
}
