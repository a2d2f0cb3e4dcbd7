// Converts the window's design units (twips) into pixels: the one place where layout numbers meet Qt.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace twips {

// 1440 twips an inch at 96 dots an inch; Qt scales the resulting device-independent
// pixels for other densities.
inline constexpr int kPerPixel = 15;

constexpr int px(int t) { return t / kPerPixel; }
inline QRect rect(int x, int y, int w, int h) { return QRect(px(x), px(y), px(w), px(h)); }

} // namespace twips
