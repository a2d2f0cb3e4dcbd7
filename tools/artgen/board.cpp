// The board picture: a rounded dark-red box centred on every cell of the nine lines, and each
// line's label ("?" for the secret line, then 8 down to 1) left of its first box.
#include "pictures.h"

#include <array>
#include <string_view>

namespace art {

namespace {
// The board's cells, relative to the board control, in twips (15 a pixel): the secret line
// first, then lines 8 down to 1. Cells are 405 twips square.
constexpr std::array<int, 4> kCellX = {540, 1200, 1875, 2550};
constexpr std::array<int, 9> kRowY = {150, 945, 1620, 2295, 2970, 3645, 4320, 4995, 5670};
constexpr int kCell = 405 / 15;
// A box reaches this far beyond its cell on every side: a 2-pixel frame and a 2-pixel well.
constexpr int kMargin = 4;
constexpr int kFrame = 2;

constexpr Rgb kFrameRed{0x8C, 0x06, 0x06};
constexpr Rgb kFrameDark{0x5C, 0x00, 0x00};
constexpr Rgb kWell{0x22, 0x00, 0x00};
constexpr Rgb kLabelRed{0x9A, 0x0C, 0x0C};
constexpr Rgb kRule{0x4A, 0x00, 0x00};

// 5 x 7 glyphs of the labels, drawn at twice their size.
constexpr int kGlyphScale = 2;
std::array<std::string_view, 7> glyph(char c)
{
    switch (c) {
    case '1': return {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."};
    case '2': return {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"};
    case '3': return {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."};
    case '4': return {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."};
    case '5': return {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."};
    case '6': return {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."};
    case '7': return {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."};
    case '8': return {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."};
    default: return {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."};
    }
}

void drawLabel(Canvas& c, char label, int right, int centreY)
{
    const auto rows = glyph(label);
    const int x0 = right - 5 * kGlyphScale;
    const int y0 = centreY - 7 * kGlyphScale / 2;
    for (int gy = 0; gy < 7; ++gy)
        for (int gx = 0; gx < 5; ++gx)
            if (rows[gy][gx] == '#')
                c.fill(rect(x0 + gx * kGlyphScale, y0 + gy * kGlyphScale,
                            x0 + (gx + 1) * kGlyphScale, y0 + (gy + 1) * kGlyphScale),
                       kLabelRed);
}

void drawBox(Canvas& c, int cellX, int cellY)
{
    const double x0 = cellX - kMargin, y0 = cellY - kMargin;
    const double x1 = cellX + kCell + kMargin, y1 = cellY + kCell + kMargin;
    // The outer pixel of the frame is darker, which rounds it off against the black.
    c.fill(roundedRect(x0, y0, x1, y1, 6), kFrameDark);
    c.fill(roundedRect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, 5), kFrameRed);
    c.fill(roundedRect(x0 + kFrame, y0 + kFrame, x1 - kFrame, y1 - kFrame, 3), kWell);
}
} // namespace

Canvas board()
{
    Canvas c(207, 415);
    const std::string_view labels = "?87654321";
    for (std::size_t row = 0; row < kRowY.size(); ++row) {
        const int y = kRowY[row] / 15;
        for (int x : kCellX)
            drawBox(c, x / 15, y);
        drawLabel(c, labels[row], kCellX[0] / 15 - kMargin - 6, y + kCell / 2 + 1);
    }
    // A rule under the secret line, clear of the cover that hides line 8.
    const int ruleY = (kRowY[0] / 15 + kCell + kMargin + kRowY[1] / 15 - kMargin) / 2 - 4;
    c.fill(rect(10, ruleY, 197, ruleY + 1), kRule);
    c.fill(rect(10, ruleY + 2, 197, ruleY + 3), kRule);
    return c;
}

} // namespace art
