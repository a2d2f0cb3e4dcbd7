// The board's keys on any keyboard layout.
#include "runtime/keys.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace {

// Where the keys 1 to 8 of the top row lie, as each window system numbers its keys: X11 and
// Wayland give the xkb key code, the PC keyboard's scan code plus 8 (key 1 is 10), Windows the
// scan code itself (key 1 is 2). Elsewhere only the key's meaning counts.
int topRowScanCodeOfKey1(QStringView platform)
{
    if (platform == u"xcb" || platform.startsWith(u"wayland"))
        return 10;
    if (platform == u"windows")
        return 2;
    return -1;
}

} // namespace

int paletteSlotForKey(const QKeyEvent& event)
{
    return paletteSlotForKey(event, QGuiApplication::platformName());
}

int paletteSlotForKey(const QKeyEvent& event, QStringView platform)
{
    // The keypad's digits come with KeypadModifier on X11 and Windows, without it on Wayland.
    const Qt::KeyboardModifiers held = event.modifiers() & ~Qt::KeypadModifier;
    const int first = topRowScanCodeOfKey1(platform);
    const int code = static_cast<int>(event.nativeScanCode());
    if (first >= 0 && !(event.modifiers() & Qt::KeypadModifier) && code >= first
        && code < first + 8)
        return held == Qt::NoModifier ? code - first : -1;
    // Where no place is known, the Thai layout's digits, on its shifted top row, count too.
    const QString text = event.text();
    if (first < 0 && (held & ~Qt::ShiftModifier) == Qt::NoModifier && text.size() == 1
        && text[0] >= QChar(0x0E51) && text[0] <= QChar(0x0E58))
        return text[0].unicode() - 0x0E51; // ๑ .. ๘
    if (held != Qt::NoModifier)
        return -1;
    // The digits 1 to 8 by their meaning: the keypad's with Num Lock (without it, its keys are
    // arrows and the like), and the top row's where no place is known.
    const int key = event.key();
    if (key >= Qt::Key_1 && key <= Qt::Key_8)
        return key - Qt::Key_1;
    return -1;
}
