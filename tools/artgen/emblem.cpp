// The game's emblem: a red heraldic shield, split light and dark, with a black keyhole for
// the hidden code. One drawing serves picture 21 and every size of the window icon.
#include "pictures.h"

#include <cmath>
#include <vector>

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

// At 32 pixels and below a shaded, blended shield blurs into a blot: the small icons are drawn on
// the pixel grid instead, from rows tuned by hand for each size. Each row of the shield and of the
// keyhole is given by its half width about the icon's vertical centre line (between two pixels).
struct PixelEmblem {
    int size;
    int shieldTop;               // first row of the shield
    std::vector<int> shieldHalf; // half widths, from shieldTop down to the point
    int keyholeTop;
    std::vector<int> keyholeHalf;
};

const std::vector<PixelEmblem>& pixelEmblems()
{
    static const std::vector<PixelEmblem> emblems = {
        {16, 1, {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 5, 4, 3, 1}, 4, {1, 2, 2, 1, 1, 1, 2}},
        {24, 1, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 8, 8, 7, 6, 5, 4, 3, 1},
         5, {2, 3, 3, 3, 3, 2, 1, 1, 1, 2, 2, 2}},
        {32, 1, {12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 11,
                 11, 10, 9, 9, 8, 7, 6, 5, 3, 1},
         7, {2, 3, 4, 4, 4, 4, 3, 2, 1, 1, 2, 2, 2, 2, 3, 3}},
    };
    return emblems;
}

// Whether pixel (x, y) lies in the rows (top, half widths) of a shape centred on the icon.
bool inRows(int size, int top, const std::vector<int>& half, int x, int y)
{
    const int row = y - top;
    if (row < 0 || row >= static_cast<int>(half.size()))
        return false;
    const int w = half[static_cast<std::size_t>(row)];
    return x >= size / 2 - w && x < size / 2 + w;
}

// The shield with a dark rim one pixel wide (every shield pixel with a side outside the shield),
// a light left half and a dark right one, and the black keyhole.
Canvas drawPixelEmblem(const PixelEmblem& e)
{
    Canvas c(e.size, e.size);
    c.setTransparentBackground(true);
    const auto shield = [&](int x, int y) { return inRows(e.size, e.shieldTop, e.shieldHalf, x, y); };
    for (int y = 0; y < e.size; ++y) {
        for (int x = 0; x < e.size; ++x) {
            if (!shield(x, y))
                continue;
            const bool rim = !shield(x - 1, y) || !shield(x + 1, y) || !shield(x, y - 1) || !shield(x, y + 1);
            if (rim)
                c.set(x, y, Rgb{0x48, 0x00, 0x00});
            else if (inRows(e.size, e.keyholeTop, e.keyholeHalf, x, y))
                c.set(x, y, Rgb{0, 0, 0});
            else
                c.set(x, y, x < e.size / 2 ? Rgb{0xF0, 0x2C, 0x22} : Rgb{0xA8, 0x0C, 0x0C});
        }
    }
    return c;
}
} // namespace

// Picture 21 is shown in a cell one pixel smaller than itself: it is drawn in that cell, on black.
Canvas hiddenCode() { return drawEmblem(28, 27, false); }

// The icon stands on whatever the desktop shows.
Canvas icon(int size)
{
    for (const PixelEmblem& e : pixelEmblems()) {
        if (e.size == size)
            return drawPixelEmblem(e);
    }
    return drawEmblem(size, size, true);
}

} // namespace art
