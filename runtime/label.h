// Labels of the game's windows: whatever text they are given, they show it character for character.
#pragma once

#include <QString>
#include <Qt>

class QRect;

class QLabel;
class QWidget;

// A label that shows its text as plain text, never guessed as markup: a name from a hall-of-fame
// file such as "<b>Nok</b>" shows its brackets, and "<img src=...>" loads nothing. Every label
// of the game is made here.
QLabel* makeLabel(QWidget* parent, const QString& text = QString());

// A label of a window's layout: named, at its place, its text aligned as given.
QLabel* placeLabel(QWidget* parent, const QString& name, const QRect& geometry,
                   Qt::Alignment alignment, const QString& text = QString());
