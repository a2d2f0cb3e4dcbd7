// The game's emblem: a red heraldic shield, split light and dark, with a black keyhole for
// the hidden code. One drawing serves picture 21 and every size of the window icon.
#include "pictures.h"

#include <cmath>

namespace art {

namespace {
// The shield in unit coordinates (0..1 across the drawing), scaled about its centre.
Region shield(double size, double scale)
{
    return [=](double x, double y) {
        const double u = 0.5 + (x / size - 0.5) / scale;
        const double v = 0.5 + (y / size - 0.5) / scale;
        const double du = std::abs(u - 0.5);
        const double half = 0.39;
        if (du > half)
            return false;
        const double t = du / half;
        const double top = 0.09 + 0.04 * (1 - t * t); // dips towards the middle
        if (v < top)
            return false;
        if (v <= 0.52)
            return true;
        // The lower half narrows to a point at the bottom.
        const double s = (v - 0.52) / 0.41;
        return s <= 1 && du <= half * std::pow(1 - std::pow(s, 1.7), 0.6);
    };
}

// The emblem drawn within the square [0, area) of a size x size canvas.
Canvas drawEmblem(int size, double area, bool transparent)
{
    Canvas c(size, size);
    c.setTransparentBackground(transparent);
    const int samples = 4;
    const Region outer = shield(area, 1.0);
    const Region inner = shield(area, 0.80);
    const double mid = area / 2;

    c.fill(outer, [&](double, double y) { return mix(Rgb{0x8E, 0x08, 0x08}, Rgb{0x48, 0x00, 0x00}, y / area); },
           samples);
    c.fill(inner, [&](double x, double y) {
        const double t = y / area;
        return x < mid ? mix(Rgb{0xFF, 0x30, 0x28}, Rgb{0xC8, 0x10, 0x10}, t)
                       : mix(Rgb{0xB8, 0x0C, 0x0C}, Rgb{0x78, 0x02, 0x02}, t);
    }, samples);

    const Region keyhole = unite({
        ellipse(mid, area * 0.42, area * 0.085, area * 0.085),
        polygon({mid - area * 0.035, area * 0.44, mid + area * 0.035, area * 0.44,
                 mid + area * 0.075, area * 0.70, mid - area * 0.075, area * 0.70}),
    });
    c.fill(keyhole, Rgb{0, 0, 0}, samples);
    return c;
}
} // namespace

// Picture 21 is shown in a cell one pixel smaller than itself: it is drawn in that cell, on black.
Canvas hiddenCode() { return drawEmblem(28, 27, false); }

// The icon stands on whatever the desktop shows.
Canvas icon(int size) { return drawEmblem(size, size, true); }

} // namespace art
