// The board's keys on any keyboard layout.
#include "runtime/keys.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace {

// Where the keys 1 to 8 of the top row lie, as each window system numbers its keys: X11 counts
// the PC keyboard's scan codes from 8 on (key 1 is 10), Windows gives them as they are (key 1
// is 2). Elsewhere only the key's meaning counts.
int topRowScanCodeOfKey1()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == u"xcb")
        return 10;
    if (platform == u"windows")
        return 2;
    return -1;
}

} // namespace

int paletteSlotForKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers held = event.modifiers() & ~Qt::KeypadModifier;
    // The Thai layout has its digits on the shifted top row.
    const QString text = event.text();
    if ((held & ~Qt::ShiftModifier) == Qt::NoModifier && text.size() == 1
        && text[0] >= QChar(0x0E51) && text[0] <= QChar(0x0E58))
        return text[0].unicode() - 0x0E51; // ๑ .. ๘
    if (held != Qt::NoModifier)
        return -1;
    const int key = event.key();
    if (key >= Qt::Key_1 && key <= Qt::Key_8)
        return key - Qt::Key_1;
    // The keypad's keys without Num Lock are arrows and the like; only the top row is meant.
    const int first = topRowScanCodeOfKey1();
    const int code = static_cast<int>(event.nativeScanCode());
    if (first >= 0 && !(event.modifiers() & Qt::KeypadModifier) && code >= first
        && code < first + 8)
        return code - first;
    return -1;
}
