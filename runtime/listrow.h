// The rows of the game's list windows (the review, the hall of fame, the record) by keys: the
// frame of the row that has the focus, and the arrows from row to row.
#pragma once

class QWidget;

// Draws the dotted frame that a row wears while it has the keyboard focus.
void drawRowFocusFrame(QWidget* row);

// The row that Down (or Up) leads to from `row`: the next (or the previous) shown widget of the
// same class beside it, in the order they were made; nullptr at the first and the last, where
// the arrows stop.
QWidget* rowBeside(const QWidget* row, bool down);
