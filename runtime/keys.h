// What a key of the keyboard means to the board, whatever layout the player types on.
#pragma once

class QKeyEvent;

// The palette slot (0..7) that a key places: the digits 1 to 8 of the top row or the keypad.
// On a Thai layout the top row types Thai letters; the key is then known by where it lies on
// the keyboard, and the Thai digits ๑ to ๘ count as well (typed with Shift there). -1 for any
// other key, and for a digit typed with Ctrl, Alt or Meta, or a Latin digit with Shift.
int paletteSlotForKey(const QKeyEvent& event);
