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
    // What the key has just done to the line, read before the selection's name.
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
            if (picLine_DragDrop(line, cell, typed.slot)) {
                news = selectedCellText(state_, vColorName, line, cell);
                if (state_.pendingLine == 0)
                    cell = cellAfterPlacing(state_, line, cell);
                else // the line's last piece is read with the line's result
                    lineCompletedBy_ = std::exchange(news, QString());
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
    const bool focusStays = focusWidget() == box;
    showSelection(true, news);
    box->setFocus(Qt::OtherFocusReason);
    // A screen reader speaks the focus's name as the focus arrives, not when it changes there.
    if (focusStays && !news.isEmpty())
        announce(box->accessibleName());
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

void Form1::showSelection(bool fromKeys, const QString& news)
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
    const QString name = selectionText(state_, vColorName, selection_);
    setAccessibleNameOnce(box, news.isEmpty() ? name : spokenAsOne(news, name));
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
    picNotice->setAccessibleName(news);
    picNotice->announce();
}
