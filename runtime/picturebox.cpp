// The picture box of the game's window.
#include "runtime/picturebox.h"

#include "runtime/accessible.h"

#include <QAccessibleWidget>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

int pieceFromMime(const QMimeData* mime)
{
    if (!mime || !mime->hasFormat(QLatin1String(kPieceMimeType)))
        return -1;
    bool ok = false;
    const int piece = QString::fromLatin1(mime->data(QLatin1String(kPieceMimeType))).toInt(&ok);
    return ok && piece >= 0 && piece <= 7 ? piece : -1;
}

namespace {

// The clock's light yellow.
const QColor kSelectionColour(0xFF, 0xFF, 0x80);

class PictureBoxAccessible final : public QAccessibleWidget {
public:
    explicit PictureBoxAccessible(PictureBox* box) : QAccessibleWidget(box), box_(box) {}
    QAccessible::Role role() const override { return box_->accessibleRole(); }

private:
    PictureBox* box_;
};

QAccessibleInterface* pictureBoxAccessible(const QString& className, QObject* object)
{
    if (className == u"PictureBox")
        if (auto* box = qobject_cast<PictureBox*>(object))
            return new PictureBoxAccessible(box);
    return nullptr;
}

} // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    installAccessibleFactory(pictureBoxAccessible);
    setMouseTracking(true);
}

void PictureBox::setPictureName(const QString& name)
{
    pictureName_ = name;
    setAccessibleName(name);
}

void PictureBox::setSelected(bool on)
{
    if (selected_ == on)
        return;
    selected_ = on;
    update();
}

void PictureBox::announce()
{
    // Qt speaks no notice of its own to the Linux accessibility bus; a notice that starts
    // showing is what a screen reader reads out unasked.
    QAccessibleEvent event(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
    emit announced();
}

void PictureBox::setPicture(const QPixmap& picture)
{
    picture_ = picture;
    update();
}

void PictureBox::setBackground(const QColor& colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    setPalette(pal);
    setAutoFillBackground(true);
}

void PictureBox::setSingleBorder(bool on)
{
    border_ = on;
    setContentsMargins(on ? QMargins(1, 1, 1, 1) : QMargins());
    update();
}

void PictureBox::setDropFilter(std::function<bool(int)> filter)
{
    dropFilter_ = std::move(filter);
    setAcceptDrops(static_cast<bool>(dropFilter_));
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QRect inner = contentsRect();
    if (!picture_.isNull()) {
        // Unscaled from the top-left corner and clipped to the box: a 28-pixel portrait
        // in a 27-pixel cell loses its last row and column. Drawn one rectangle of the damaged
        // area at a time: under a clip of one rectangle the picture is a plain copy, where a
        // clip of many (the board around its cells) makes Qt blend it on a pool of threads.
        for (const QRect& part : event->region()) {
            p.setClipRect(part & inner);
            p.drawPixmap(inner.topLeft(), picture_);
        }
        p.setClipping(false);
    }
    if (border_) {
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (selected_) {
        p.setPen(kSelectionColour);
        p.drawRect(inner.adjusted(0, 0, -1, -1));
    }
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    // No drag from an empty slot: its piece already stands in the line.
    if (event->button() != Qt::LeftButton || dragPiece_ < 0 || picture_.isNull()) {
        QWidget::mousePressEvent(event);
        return;
    }
    auto* mime = new QMimeData;
    mime->setData(QLatin1String(kPieceMimeType), QByteArray::number(dragPiece_));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(picture_);
    drag->setHotSpot(event->position().toPoint());
    drag->exec(Qt::MoveAction);
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMoved();
    event->accept();
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    event->accept();
}

bool PictureBox::wants(const QMimeData* mime) const
{
    const int piece = pieceFromMime(mime);
    return piece >= 0 && dropFilter_ && dropFilter_(piece);
}

void PictureBox::dragEnterEvent(QDragEnterEvent* event)
{
    // Entering asks as moving does: a drop comes only after an accepted enter.
    dragMoveEvent(event);
}

void PictureBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (wants(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PictureBox::dropEvent(QDropEvent* event)
{
    const int piece = pieceFromMime(event->mimeData());
    if (piece < 0 || !wants(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit pieceDropped(piece);
}
