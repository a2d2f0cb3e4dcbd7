// The one maker of the game's labels.
#include "runtime/label.h"

#include <QLabel>

QLabel* makeLabel(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(parent);
    // Set before the text: an automatic label would already have parsed it.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QLabel* placeLabel(QWidget* parent, const QString& name, const QRect& geometry,
                   Qt::Alignment alignment, const QString& text)
{
    QLabel* label = makeLabel(parent, text);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    return label;
}
