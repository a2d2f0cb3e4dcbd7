// The title logo: "Tovrask" in rounded strokes with a pale face, raised on a bronze
// extrusion that falls to the lower right, over a thin rule with a diamond.
#include "pictures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace art {

namespace {
constexpr double kPen = 2.6;      // stroke radius of the letters
constexpr double kCap = 13;       // top of T and k
constexpr double kXHeight = 25;   // top of the small letters
constexpr double kBase = 50;      // the baseline
constexpr double kDepth = 4;      // how far the letters stand out, in pixels

// Points along an elliptic arc, angles in degrees, 0 to the right, growing clockwise
// (the y axis points down).
std::vector<double> arc(double cx, double cy, double rx, double ry, double from, double to, int steps = 16)
{
    std::vector<double> xy;
    for (int i = 0; i <= steps; ++i) {
        const double a = (from + (to - from) * i / steps) * std::numbers::pi / 180;
        xy.push_back(cx + rx * std::cos(a));
        xy.push_back(cy + ry * std::sin(a));
    }
    return xy;
}

// The letters, each placed at its own left edge x.
Region letters()
{
    const double top = kXHeight + kPen, bottom = kBase - kPen, midY = (kXHeight + kBase) / 2;
    const double ry = (kBase - kXHeight) / 2 - kPen;
    std::vector<Region> parts;
    double x = 3;
    // T
    parts.push_back(stroke({x + kPen, kCap + kPen, x + 18 - kPen, kCap + kPen}, kPen));
    parts.push_back(stroke({x + 9, kCap + kPen, x + 9, bottom}, kPen));
    x += 17;
    // o
    parts.push_back(stroke(arc(x + 8, midY, 8 - kPen, ry, 0, 360, 32), kPen));
    x += 17;
    // v
    parts.push_back(stroke({x + kPen, top, x + 7.5, bottom, x + 15 - kPen, top}, kPen));
    x += 16;
    // r
    parts.push_back(stroke({x + kPen, top, x + kPen, bottom}, kPen));
    parts.push_back(stroke(arc(x + kPen + 6, top + 6, 6, 6, 180, 290, 8), kPen));
    x += 12;
    // a: a bowl with a stem on its right
    parts.push_back(stroke(arc(x + 8, midY, 8 - kPen, ry, 0, 360, 32), kPen));
    parts.push_back(stroke({x + 16 - kPen, top, x + 16 - kPen, bottom}, kPen));
    x += 17;
    // s: two opposed hooks joined by a diagonal spine
    {
        std::vector<double> s = arc(x + 7, top + 4.5, 5, 4.5, -20, -270, 12);
        const std::vector<double> lower = arc(x + 7, bottom - 4.5, 5, 4.5, -90, 160, 12);
        s.insert(s.end(), lower.begin(), lower.end());
        parts.push_back(stroke(s, kPen));
    }
    x += 15;
    // k
    parts.push_back(stroke({x + kPen, kCap + kPen, x + kPen, bottom}, kPen));
    parts.push_back(stroke({x + 13 - kPen, top, x + kPen + 1, midY + 2}, kPen));
    parts.push_back(stroke({x + kPen + 4, midY, x + 14 - kPen, bottom}, kPen));
    return unite(std::move(parts));
}
} // namespace

Canvas title()
{
    Canvas c(125, 70);
    const int samples = 4;
    const Region face = letters();

    // The sides of the raised letters: the face swept towards the lower right.
    std::vector<Region> sweep;
    for (double d = 0.5; d <= kDepth; d += 0.5)
        sweep.push_back(translate(face, d, d));
    c.fill(unite(sweep), [](double x, double y) {
        return mix(Rgb{0xA0, 0x70, 0x30}, Rgb{0x40, 0x22, 0x08}, std::clamp((y - kCap) / 40 + x / 400, 0.0, 1.0));
    }, samples);

    // A dark edge keeps each face apart from the sides of its neighbours.
    std::vector<Region> edge;
    for (double dx : {-0.8, 0.0, 0.8})
        for (double dy : {-0.8, 0.0, 0.8})
            edge.push_back(translate(face, dx, dy));
    c.fill(unite(edge), Rgb{0x2A, 0x18, 0x06}, samples);

    // The face: near white at the top, pale gold towards the baseline, lit from the upper left.
    c.fill(face, [](double, double y) {
        return mix(Rgb{0xFF, 0xFF, 0xF4}, Rgb{0xE0, 0xC8, 0x80}, std::clamp((y - kCap) / (kBase - kCap), 0.0, 1.0));
    }, samples);
    const Region highlight = subtract(face, translate(face, 1, 1));
    c.fill(highlight, Rgb{0xFF, 0xFF, 0xFF}, samples);

    // The rule under the name, with a diamond in its middle.
    c.fill(rect(12, 61, 113, 62), Rgb{0x80, 0x10, 0x10}, samples);
    c.fill(polygon({62.5, 57.5, 66, 61.5, 62.5, 65.5, 59, 61.5}), Rgb{0xD0, 0x20, 0x18}, samples);
    return c;
}

} // namespace art
