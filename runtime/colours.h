// The colours the game's windows share: black under every picture, the grey of the dialog windows.
#pragma once

#include <QColor>

inline const QColor kBlack(0, 0, 0);
inline const QColor kGrey(0xC0, 0xC0, 0xC0);
