// The border of a window that keeps its size: what a fixed single border or a fixed dialog
// border asks of each window system.
#pragma once

#include <Qt>

// Flags to add to a fixed-size window's own. On X11 and Wayland the window's equal minimum and
// maximum size already tell the window manager it cannot be resized. On Windows a window gets a
// sizing frame unless it asks for the thin dialog frame, and Wine gives the X window of a
// sizing frame no size limits at all.
constexpr Qt::WindowFlags fixedBorderFlags()
{
#ifdef Q_OS_WIN
    return Qt::MSWindowsFixedSizeDialogHint;
#else
    return {};
#endif
}
