// The canvas of the picture generator: filling regions and writing XPM text.
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>

namespace art {

namespace {
// Rounds to the nearest integer before clamping, so 254.6 becomes 255 and -3 becomes 0; callers
// may pass sums that overshoot the range.
int clamp255(double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); }

// Packs a colour as 0xRRGGBB. Channels must already be within 0..255, or their bits would run into
// the neighbouring channel.
std::uint32_t key(Rgb c) { return static_cast<std::uint32_t>((c.r << 16) | (c.g << 8) | c.b); }

// Characters that may stand for a colour in XPM text: printable, not quote or backslash.
const std::string kSymbols =
    " .+@#$%&*=-;>,')!~{]^/(_:<[}|1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ`";
} // namespace

Rgb mix(Rgb a, Rgb b, double t)
{
    // t itself is not limited: outside 0..1 the line through a and b is extended and only the
    // resulting channels are clamped.
    return {clamp255(a.r + (b.r - a.r) * t), clamp255(a.g + (b.g - a.g) * t),
            clamp255(a.b + (b.b - a.b) * t)};
}

Rgb shade(Rgb c, double factor)
{
    return {clamp255(c.r * factor), clamp255(c.g * factor), clamp255(c.b * factor)};
}

Canvas::Canvas(int width, int height, Rgb background)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), background),
      painted_(static_cast<std::size_t>(width * height), false)
{
}

void Canvas::set(int x, int y, Rgb c)
{
    // Points off the canvas are dropped, so callers need not clip. painted_ is marked even when
    // the colour equals the background, which keeps a deliberately black pixel opaque in toXpm.
    if (x >= 0 && y >= 0 && x < width_ && y < height_) {
        pixels_[static_cast<std::size_t>(y * width_ + x)] = c;
        painted_[static_cast<std::size_t>(y * width_ + x)] = true;
    }
}

void Canvas::fill(const Region& region, const Paint& paint, int samples)
{
    // A count below 1 would leave no sample points, so it is treated as 1.
    const int n = std::max(1, samples);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            int inside = 0;
            double sr = 0, sg = 0, sb = 0;
            for (int j = 0; j < n; ++j) {
                for (int i = 0; i < n; ++i) {
                    // Samples sit at the centres of the n x n subcells: n = 4 gives offsets 0.125,
                    // 0.375, 0.625 and 0.875, n = 1 gives 0.5.
                    const double px = x + (i + 0.5) / n;
                    const double py = y + (j + 0.5) / n;
                    if (!region(px, py))
                        continue;
                    const Rgb c = paint(px, py);
                    sr += c.r;
                    sg += c.g;
                    sb += c.b;
                    ++inside;
                }
            }
            // Skipping set here leaves painted_ false, which is what lets the pixel come out
            // transparent.
            if (inside == 0)
                continue;
            // The paint is averaged over the inside samples only; coverage enters once, as the
            // weight in mix. With 4 of 16 samples inside, the pixel moves a quarter of the way to
            // this average.
            const Rgb average{clamp255(sr / inside), clamp255(sg / inside), clamp255(sb / inside)};
            set(x, y, mix(at(x, y), average, static_cast<double>(inside) / (n * n)));
        }
    }
}

void Canvas::fill(const Region& region, Rgb colour, int samples)
{
    // The lambda converts to Paint, not to Rgb, so this reaches the other overload and does not
    // call itself.
    fill(region, [colour](double, double) { return colour; }, samples);
}

std::string Canvas::toXpm(const std::string& name) const
{
    // Transparent pixels get a key no colour has.
    constexpr std::uint32_t kNone = 0x1000000;
    auto keyAt = [&](int x, int y) {
        const std::size_t i = static_cast<std::size_t>(y * width_ + x);
        return transparent_ && !painted_[i] ? kNone : key(pixels_[i]);
    };
    // The map is ordered by key, so symbols are handed out in rising colour order and the same
    // pixels give the same text. kNone, above 0xFFFFFF, sorts last.
    std::map<std::uint32_t, std::string> symbols;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            symbols.emplace(keyAt(x, y), std::string());
    const std::size_t base = kSymbols.size();
    const int perPixel = symbols.size() <= base ? 1 : 2;
    if (symbols.size() > base * base)
        throw std::runtime_error("too many colours for " + name);
    std::size_t index = 0;
    for (auto& [colour, symbol] : symbols) {
        // Two-character symbols are the index written in base `base`: index base + 2 gives
        // kSymbols[1] and kSymbols[2], ".+".
        symbol = perPixel == 1 ? std::string(1, kSymbols[index])
                               : std::string{kSymbols[index / base], kSymbols[index % base]};
        ++index;
    }

    std::string out = "/* XPM */\nstatic const char* " + name + "[] = {\n";
    char line[64];
    // Only short numeric lines go through the fixed buffer; the name, whose length is not bounded,
    // is appended to the string directly.
    std::snprintf(line, sizeof line, "\"%d %d %zu %d\",\n", width_, height_, symbols.size(), perPixel);
    out += line;
    for (const auto& [colour, symbol] : symbols) {
        if (colour == kNone)
            std::snprintf(line, sizeof line, "\"%s c None\",\n", symbol.c_str());
        else
            std::snprintf(line, sizeof line, "\"%s c #%06X\",\n", symbol.c_str(), colour);
        out += line;
    }
    for (int y = 0; y < height_; ++y) {
        out += '"';
        for (int x = 0; x < width_; ++x)
            out += symbols[keyAt(x, y)];
        out += y + 1 < height_ ? "\",\n" : "\"\n";
    }
    out += "};\n";
    return out;
}

Region ellipse(double cx, double cy, double rx, double ry)
{
    return [=](double x, double y) {
        const double dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1.0;
    };
}

Region rect(double x0, double y0, double x1, double y1)
{
    // The far edges are excluded, so rectangles that share an edge never both claim a point on it.
    return [=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
}

Region roundedRect(double x0, double y0, double x1, double y1, double r)
{
    return [=](double x, double y) {
        if (x < x0 || x >= x1 || y < y0 || y >= y1)
            return false;
        // Distance into the corner square, measured from the centre of its arc.
        const double dx = std::max({x0 + r - x, x - (x1 - r), 0.0});
        const double dy = std::max({y0 + r - y, y - (y1 - r), 0.0});
        // Along the straight sides dx or dy is 0, so only corners are cut. For a 10 x 10 box with
        // r = 3, point (0.5, 0.5) gives 2.5² + 2.5² = 12.5 > 9 and is outside.
        return dx * dx + dy * dy <= r * r;
    };
}

Region polygon(std::vector<double> xy)
{
    return [pts = std::move(xy)](double x, double y) {
        bool inside = false;
        const std::size_t n = pts.size() / 2;
        // j trails i and starts at the last point, so the closing edge is tested without repeating
        // the first point.
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const double xi = pts[2 * i], yi = pts[2 * i + 1];
            const double xj = pts[2 * j], yj = pts[2 * j + 1];
            // Counts edges crossed by a ray going right from the point. The first test also
            // rejects horizontal edges, which keeps the divisor from being zero.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                inside = !inside;
        }
        return inside;
    };
}

Region stroke(std::vector<double> xy, double r)
{
    return [pts = std::move(xy), r](double x, double y) {
        const std::size_t n = pts.size() / 2;
        for (std::size_t i = 0; i < n; ++i) {
            const double ax = pts[2 * i], ay = pts[2 * i + 1];
            double bx = ax, by = ay;
            // The last point has no successor and is tested as a segment of no length, so a single
            // point draws a disc.
            if (i + 1 < n) {
                bx = pts[2 * i + 2];
                by = pts[2 * i + 3];
            }
            const double vx = bx - ax, vy = by - ay;
            const double len2 = vx * vx + vy * vy;
            // Clamping t to the segment's ends makes the round caps; the len2 test avoids dividing
            // by zero when two points coincide.
            const double t = len2 > 0 ? std::clamp(((x - ax) * vx + (y - ay) * vy) / len2, 0.0, 1.0) : 0.0;
            const double dx = x - (ax + t * vx), dy = y - (ay + t * vy);
            if (dx * dx + dy * dy <= r * r)
                return true;
        }
        return false;
    };
}

Region unite(std::vector<Region> parts)
{
    return [ps = std::move(parts)](double x, double y) {
        return std::any_of(ps.begin(), ps.end(), [&](const Region& p) { return p(x, y); });
    };
}

Region subtract(Region a, Region b)
{
    return [=](double x, double y) { return a(x, y) && !b(x, y); };
}

Region intersect(Region a, Region b)
{
    return [=](double x, double y) { return a(x, y) && b(x, y); };
}

Region translate(Region a, double dx, double dy)
{
    // The point is moved back instead of the shape: with dx = 4, a query at x = 10 asks a about x
    // = 6.
    return [=](double x, double y) { return a(x - dx, y - dy); };
}

} // namespace art
