// Reading the game's controls off a screenshot.
#include "screen.h"

#include <algorithm>

namespace e2e {

namespace layout {

namespace {
// The cells' x within the board, and each line's y from line 1 to the secret line 9.
constexpr std::array<int, 4> kCellX{36, 80, 125, 170};
constexpr std::array<int, 9> kLineY{378, 333, 288, 243, 198, 153, 108, 63, 10};
// The pegs, right of the board, in the window.
constexpr std::array<int, 4> kPegX{352, 364, 376, 388};
constexpr std::array<int, 8> kPegY{394, 348, 304, 258, 214, 170, 124, 80};
} // namespace

QRect cell(int line, int i)
{
    return QRect(kBoard.x() + kCellX[i], kBoard.y() + kLineY[line - 1], 27, 27);
}

QRect peg(int line, int u)
{
    return QRect(kPegX[u], kPegY[line - 1], 9, 9);
}

QRect slot(int i)
{
    return QRect(kPalettePanel.x() + 1 + 2 + 32 * i, kPalettePanel.y() + 1 + 2, 27, 27);
}

} // namespace layout

namespace {

template <typename Pred>
int countPixels(const QImage& block, Pred pred)
{
    int n = 0;
    for (int y = 0; y < block.height(); ++y)
        for (int x = 0; x < block.width(); ++x)
            if (pred(block.pixelColor(x, y)))
                ++n;
    return n;
}

} // namespace

int litPixels(const QImage& block)
{
    return countPixels(block, [](const QColor& c) {
        return c.red() > 24 || c.green() > 24 || c.blue() > 24;
    });
}

bool isBlack(const QImage& block)
{
    return !block.isNull() && litPixels(block) == 0;
}

int pixelsNear(const QImage& block, const QColor& colour, int tolerance)
{
    return countPixels(block, [&](const QColor& c) {
        return std::abs(c.red() - colour.red()) <= tolerance
            && std::abs(c.green() - colour.green()) <= tolerance
            && std::abs(c.blue() - colour.blue()) <= tolerance;
    });
}

Peg readPeg(const QImage& block)
{
    const int red = countPixels(block, [](const QColor& c) {
        return c.red() >= 150 && c.green() <= 90 && c.blue() <= 90;
    });
    const int yellow = countPixels(block, [](const QColor& c) {
        return c.red() >= 150 && c.green() >= 150 && c.blue() <= 120;
    });
    // A disc of a 9 x 9 peg covers well over a dozen pixels; a few stray ones are not a peg.
    constexpr int kEnough = 12;
    if (red >= kEnough && yellow * 4 < red)
        return Peg::Red;
    if (yellow >= kEnough && red * 4 < yellow)
        return Peg::Yellow;
    if (litPixels(block) == 0)
        return Peg::None;
    return Peg::Unclear;
}

std::optional<Answer> readAnswer(const Shot& shot, int line)
{
    // Red pegs stand first, then yellow ones, then the empty slots.
    auto rank = [](Peg p) { return p == Peg::Red ? 0 : p == Peg::Yellow ? 1 : 2; };
    Answer answer;
    int previous = 0;
    for (int u = 0; u < 4; ++u) {
        const Peg peg = readPeg(shot.block(layout::peg(line, u)));
        if (peg == Peg::Unclear || rank(peg) < previous)
            return std::nullopt;
        previous = rank(peg);
        if (peg == Peg::Red)
            ++answer.exact;
        if (peg != Peg::None)
            ++answer.common;
    }
    return answer;
}

bool sameImage(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (qRgb(qRed(a.pixel(x, y)), qGreen(a.pixel(x, y)), qBlue(a.pixel(x, y)))
                != qRgb(qRed(b.pixel(x, y)), qGreen(b.pixel(x, y)), qBlue(b.pixel(x, y))))
                return false;
    return true;
}

int matchPiece(const QImage& cell, const std::array<QImage, 8>& palette)
{
    for (int i = 0; i < 8; ++i)
        if (!palette[i].isNull() && sameImage(cell, palette[i]))
            return i;
    return -1;
}

int textContrast(const QImage& button)
{
    int lo = 255;
    int hi = 0;
    // Inside the frame, where only the face and the caption are.
    for (int y = 4; y < button.height() - 4; ++y) {
        for (int x = 4; x < button.width() - 4; ++x) {
            const int v = qGray(button.pixel(x, y));
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    return hi - lo;
}

} // namespace e2e
