// A picture box: shows its picture unscaled from the top-left corner, can start a drag of its
// piece, accept a dropped piece, and reports double-clicks and pointer movement.
#pragma once

#include <QAccessible>
#include <QPixmap>
#include <QWidget>

#include <functional>

class QMimeData;

// The one drag-and-drop type of the game: a piece index from the palette.
inline constexpr char kPieceMimeType[] = "application/x-tovrask-piece";

// The piece a drag carries, or -1 when the data is not a piece of ours.
int pieceFromMime(const QMimeData* mime);

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    const QPixmap& picture() const { return picture_; }
    void setPicture(const QPixmap& picture);
    void clearPicture() { setPicture(QPixmap()); }

    void setBackground(const QColor& colour);
    // A single flat line around the box, as the palette panel has.
    void setSingleBorder(bool on);

    // Automatic drag: a press on a box with a picture starts dragging `piece`.
    void setDragPiece(int piece) { dragPiece_ = piece; }
    // Asked while a piece hovers over the box; a box without it takes no drops.
    void setDropFilter(std::function<bool(int piece)> filter);

    // A thin light-yellow frame inside the box: the cell that the board's keys act on.
    void setSelected(bool on);
    bool isSelected() const { return selected_; }

    // What the box is to assistive technology: a picture, a cell of the board, a notice. Set it
    // before anything asks; the default is a plain part of the window.
    void setAccessibleRole(QAccessible::Role role) { role_ = role; }
    QAccessible::Role accessibleRole() const { return role_; }
    // Tells assistive technology that the box's text has just appeared, so that a screen reader
    // speaks it as it speaks a notice.
    void announce();

signals:
    // The box has just told assistive technology that its text appeared.
    void announced();
    void pieceDropped(int piece);
    void doubleClicked();
    void mouseMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool wants(const QMimeData* mime) const;

    QPixmap picture_;
    bool border_ = false;
    bool selected_ = false;
    QAccessible::Role role_ = QAccessible::Client;
    int dragPiece_ = -1;
    std::function<bool(int)> dropFilter_;
};
