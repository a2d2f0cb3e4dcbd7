// The rows of the list windows by keys: their focus frame and the arrows between them.
#include "runtime/listrow.h"

#include "runtime/colours.h"

#include <QList>
#include <QPainter>
#include <QPen>
#include <QWidget>

#include <cstring>

void drawRowFocusFrame(QWidget* row)
{
    QPainter painter(row);
    QPen pen(kBlack);
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and
    // height, so without the shrink its right and bottom edges would be clipped.
    painter.drawRect(row->rect().adjusted(0, 0, -1, -1));
}

QWidget* rowBeside(const QWidget* row, bool down)
{
    const char* kind = row->metaObject()->className();
    QList<QWidget*> rows;
    // The row needs a parent, which is dereferenced unchecked.
    for (QWidget* w : row->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isHidden() && std::strcmp(w->metaObject()->className(), kind) == 0)
            rows << w;
    // With three rows, Down from index 2 gives 3 and Up from 0 gives -1, both nullptr.
    const qsizetype next = rows.indexOf(const_cast<QWidget*>(row)) + (down ? 1 : -1);
    return next >= 0 && next < rows.size() ? rows[next] : nullptr;
}
