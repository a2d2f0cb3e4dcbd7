// How assistive technology sees the game's own kinds of widget.
#pragma once

#include <QAccessible>

// Installs a factory of accessible interfaces the first time it is asked for: each kind of
// widget asks for its own whenever one is made, before anything reads it.
void installAccessibleFactory(QAccessible::InterfaceFactory factory);

class QWidget;

// When a modal window over `window` closes and leaves no other modal window open, tells
// assistive technology at once that the focus is back on the widget of `window` that had it.
// Told only when the window system hands the activation back, a screen reader would first
// announce `window` itself, as if the player had come back from another program.
void readFocusBackAfterDialogs(QWidget* window);

// Gives `widget` the accessible description that `text` makes, and makes it again whenever the
// language changes.
void describeForScreenReaders(QWidget* widget, QString (*text)());

// The accessible interface of a row of a list window that a screen reader reads once, as a
// whole: a list item named with all the row shows, whose labels and pictures say nothing more.
QAccessibleInterface* listRowAccessible(QWidget* row);
