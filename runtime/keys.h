// What a key of the keyboard means to the board, whatever layout the player types on.
#pragma once

#include <QStringView>

class QKeyEvent;

// The palette slot (0..7) that a key places: the keys 1 to 8 of the top row or the keypad's
// digits. Where the window system tells where a key lies (X11, Wayland, Windows), a top-row key
// is known by its place, whatever the layout types on it, and places nothing with Shift held, as
// on the Latin layout, where Shift makes it a sign. Where it does not, the key's meaning counts,
// and the Thai digits ๑ to ๘ as well (typed with Shift on the Thai layout). -1 for any other
// key, and for a key typed with Ctrl, Alt or Meta.
int paletteSlotForKey(const QKeyEvent& event);
// The same, for a key from the window system that Qt names `platform` ("xcb", "wayland", ...).
int paletteSlotForKey(const QKeyEvent& event, QStringView platform);
