// The main window's keyboard play: the board's keys wired to the selection's rules and to the
// handlers the mouse reaches, and the selection shown on the board and to a screen reader.
#include "game/form1.h"

#include "rules/selection.h"
#include "rules/texts.h"
#include "runtime/keys.h"
#include "runtime/picturebox.h"

#include <QKeyEvent>
#include <QLabel>

#include <utility>

namespace {

// Every change of a name is told to assistive technology, and a screen reader speaks the focus's
// new name: an unchanged name is not set again.
void setAccessibleNameOnce(QWidget* widget, const QString& name)
{
    if (widget->accessibleName() != name)
        widget->setAccessibleName(name);
}

std::optional<SelectionMove> moveForKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
        return SelectionMove::Up;
    case Qt::Key_Down:
        return SelectionMove::Down;
    case Qt::Key_Left:
        return SelectionMove::Left;
    case Qt::Key_Right:
        return SelectionMove::Right;
    default:
        return std::nullopt;
    }
}

// The key that reads the clock aloud.
constexpr int kClockKey = Qt::Key_F3;

} // namespace

void Form1::keyPressEvent(QKeyEvent* event)
{
    if (!boardKey(event))
        QMainWindow::keyPressEvent(event);
}

bool Form1::boardKey(QKeyEvent* event)
{
    const int key = event->key();
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    BoardKey typed;
    typed.slot = paletteSlotForKey(*event);
    typed.takeBack = plain && (key == Qt::Key_Backspace || key == Qt::Key_Delete);
    typed.move = plain ? moveForKey(key) : std::nullopt;
    typed.clock = plain && key == kClockKey;
    // F2 reaches the board only while its menu command is off: a game runs.
    typed.newGame = plain && key == Qt::Key_F2;
    const BoardAction action = boardAction(state_, gamesStarted_ > 0, typed);
    if (action == BoardAction::None)
        return false;
    event->accept();
    if (action == BoardAction::ReadClock) {
        announce(clockText(lblTime->text()));
        return true;
    }
    if (state_.bPlaying)
        keysUsed_ = true;
    const QWidget* focusBefore = focusWidget();
    const bool edit = action == BoardAction::Place || action == BoardAction::TakeBack;
    if (const Refusal refusal = edit || action == BoardAction::Refuse
            ? keyRefusal(state_, typed, selection_.currentCell)
            : Refusal::None;
        refusal != Refusal::None) {
        // A key that does nothing says why. A refused edit still brings the selection back to
        // the cell it would have acted on.
        if (edit) {
            selection_ = toCurrentLineCell(state_, selection_);
            showSelection(true);
            selectionBox(selection_)->setFocus(Qt::OtherFocusReason);
        }
        tell(refusalText(state_, vColorName, refusal, typed.slot, selection_.currentCell),
             focusWidget() != focusBefore);
        return true;
    }
    // What the key has just done to the line, told once the selection has moved.
    QString news;
    if (action == BoardAction::Move) {
        selection_ = moveSelection(state_, selection_, *typed.move);
    } else if (action != BoardAction::Hold) {
        // Wherever the selection stands, a digit or a take-back acts on the current line, the
        // same ways in as the mouse's: a drop of the piece, a double-click on the cell.
        selection_ = toCurrentLineCell(state_, selection_);
        const int line = state_.nLine;
        int& cell = selection_.currentCell;
        if (action == BoardAction::Place) {
            placingByKey_ = true;
            const bool placed = picLine_DragDrop(line, cell, typed.slot);
            placingByKey_ = false;
            // The line's last piece is told with the line's result.
            if (placed && state_.pendingLine == 0) {
                news = selectedCellText(state_, vColorName, line, cell);
                cell = cellAfterPlacing(state_, line, cell);
            }
        } else if (const int filled = cellToTakeBack(state_, line, cell); filled >= 0) {
            const int piece = state_.guess(line, filled);
            cell = filled;
            picLine_DblClick(line, cell);
            if (state_.guess(line, cell) == kEmpty)
                news = takenBackText(vColorName, piece);
        }
        selection_.cell = cell;
    }
    PictureBox* box = selectionBox(selection_);
    showSelection(true);
    box->setFocus(Qt::OtherFocusReason);
    if (!news.isEmpty())
        tell(news, true);
    return true;
}

PictureBox* Form1::selectionBox(const Selection& at) const
{
    switch (at.place) {
    case Selection::Place::Palette:
        return picColor[at.slot];
    case Selection::Place::Code:
        return picLines_[kLines][at.cell];
    case Selection::Place::Line:
        break;
    }
    return picLines_[at.line - 1][at.cell];
}

void Form1::showSelection(bool fromKeys)
{
    PictureBox* box = selectionBox(selection_);
    PictureBox* old = shownSelection_ ? selectionBox(*shownSelection_) : nullptr;
    if (old && old != box) {
        old->setSelected(false);
        old->setFocusPolicy(Qt::NoFocus);
        setAccessibleNameOnce(old, old->pictureName());
    }
    shownSelection_ = selection_;
    box->setSelected(keysUsed_ && state_.bPlaying);
    // Tab reaches the board at its selection, and a click does not move the focus there.
    box->setFocusPolicy(Qt::TabFocus);
    setAccessibleNameOnce(box, selectionText(state_, vColorName, selection_));
    // A focus left on the place the selection has left would sit where Tab no longer goes.
    if (old && old != box && focusWidget() == old)
        box->setFocus(Qt::OtherFocusReason);
    if (!fromKeys || !state_.bPlaying)
        return;
    if (selection_.place == Selection::Place::Palette)
        Label2->setText(vColorName.value(selection_.slot));
    else if (selection_.place == Selection::Place::Line
             && state_.guess(selection_.line, selection_.cell) != kEmpty)
        Label2->setText(vColorName.value(state_.guess(selection_.line, selection_.cell)));
}

void Form1::announce(const QString& news)
{
    // Qt 6.4 has no announcement of its own. Orca 43 speaks a notification that starts showing,
    // at once, and inside a status bar without the word "notification" before it (see the
    // layout); the notice's name is only ever the latest news, and nothing else keeps it.
    picNotice->setAccessibleName(news);
    picNotice->announce();
}

void Form1::tell(const QString& news, bool withFocus)
{
    const QWidget* box = selectionBox(selection_);
    if (withFocus && focusWidget() == box)
        announce(spokenAsOne(news, box->accessibleName()));
    else
        announce(news);
}
