// A small RGB canvas for the game's generated pictures: shapes filled with optional
// supersampling, and the XPM text the game loads.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace art {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Linear mix of two colours; t = 0 gives a, t = 1 gives b.
Rgb mix(Rgb a, Rgb b, double t);
// The colour scaled by a brightness factor, clamped to 0..255.
Rgb shade(Rgb c, double factor);

// A region of the plane in pixel units: pixel (x, y) covers [x, x + 1) x [y, y + 1).
using Region = std::function<bool(double x, double y)>;
// The colour a region is painted with at a point.
using Paint = std::function<Rgb(double x, double y)>;

class Canvas {
public:
    Canvas(int width, int height, Rgb background = {});

    // Leaves every pixel that no fill reaches transparent in the XPM (for icons, which
    // stand on whatever the desktop shows); edge pixels keep their blend with the background.
    void setTransparentBackground(bool on) { transparent_ = on; }

    int width() const { return width_; }
    int height() const { return height_; }
    Rgb at(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
    void set(int x, int y, Rgb c);

    // Paints the region over what is there. samples = 1 tests each pixel's centre and
    // gives hard edges; samples = n blends by the share of n x n points inside.
    void fill(const Region& region, const Paint& paint, int samples = 1);
    void fill(const Region& region, Rgb colour, int samples = 1);

    // The picture as an XPM file named `name` (the C identifier inside the file).
    std::string toXpm(const std::string& name) const;

private:
    int width_;
    int height_;
    std::vector<Rgb> pixels_;
    std::vector<bool> painted_;
    bool transparent_ = false;
};

// Regions built from simple shapes.
Region ellipse(double cx, double cy, double rx, double ry);
Region rect(double x0, double y0, double x1, double y1);
// A rectangle [x0, x1) x [y0, y1) with corners rounded to radius r.
Region roundedRect(double x0, double y0, double x1, double y1, double r);
// A filled polygon (even-odd rule), points as x0, y0, x1, y1, ...
Region polygon(std::vector<double> xy);
// A stroke of radius r along a polyline, with round ends and joins.
Region stroke(std::vector<double> xy, double r);
Region unite(std::vector<Region> parts);
Region subtract(Region a, Region b);
Region intersect(Region a, Region b);
Region translate(Region a, double dx, double dy);

} // namespace art
