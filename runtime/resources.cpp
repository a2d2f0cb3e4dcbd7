// The one table from picture ids to the game's resource files, and where each picture goes.
#include "runtime/resources.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>

namespace {
struct Bitmap {
    int id;
    const char* file; // under :/pictures/
};

// Numbered bitmaps, compiled in as PNG converted from their XPM sources. 11..18 and the pegs are
// hand-drawn XPM in resources/pictures/; 21 and 24 are drawn at build time by tools/artgen.
constexpr std::array<Bitmap, 12> kBitmaps = {{
    {11, "11.png"}, // picColor(0) and picColorX(0): piece 0, Bram
    {12, "12.png"}, // picColor(1): piece 1, Joro
    {13, "13.png"}, // picColor(2): piece 2, Quenna
    {14, "14.png"}, // picColor(3): piece 3, Orlis
    {15, "15.png"}, // picColor(4): piece 4, Mivette
    {16, "16.png"}, // picColor(5): piece 5, Vai-Sen
    {17, "17.png"}, // picColor(6): piece 6, Hestral
    {18, "18.png"}, // picColor(7): piece 7, Pock
    {21, "21.png"}, // picQ: the emblem over the secret line during a game
    {22, "22.png"}, // imgB: red peg
    {23, "23.png"}, // imgW: yellow peg
    {24, "24.png"}, // Picture2: the board
}};
// Pictures without a number, all drawn by tools/artgen.
constexpr const char* kFighterFile = "fighter.png"; // Image3
constexpr const char* kTitleFile = "title.png";     // Image2
// The window icon is the 48-pixel emblem alone: the 256-pixel rendering goes to the desktop icon
// theme, and sending it with every window would cost its decoding and a 256 KB icon property.
constexpr const char* kIconFile = "icon48.png";

QPixmap load(const char* file)
{
    return QPixmap(QStringLiteral(":/pictures/") + QLatin1String(file));
}
} // namespace

QPixmap LoadResPicture(int id)
{
    const auto it = std::find_if(kBitmaps.begin(), kBitmaps.end(), [id](const Bitmap& b) { return b.id == id; });
    return it == kBitmaps.end() ? QPixmap() : load(it->file);
}

QPixmap LoadFighterPicture() { return load(kFighterFile); }
QPixmap LoadTitlePicture() { return load(kTitleFile); }

QIcon LoadAppIcon()
{
    QIcon icon;
    icon.addPixmap(load(kIconFile));
    return icon;
}

namespace {
// A shaped peg has the face colour of the peg's picture, flat, on the black under every peg:
// at nine pixels an outline tells more than shading does.
constexpr QRgb kRedPegFace = 0xFFFF0000;
constexpr QRgb kYellowPegFace = 0xFFFFFF00;
// The peg's box in pixels at a scale of 1, and the ring's width.
constexpr double kPegBox = 9;
constexpr double kRingWidth = 2;
} // namespace

QPixmap LoadShapedPeg(int id, qreal devicePixelRatio)
{
    if ((id != res::kRedPeg && id != res::kYellowPeg) || !(devicePixelRatio > 0))
        return QPixmap();
    const bool ring = id == res::kYellowPeg;
    // Drawn in whole device pixels, each one of the shape or of the black under it: nothing is
    // scaled after this, so no edge is smeared. At a fractional scale a peg's box covers the
    // whole pixels below its size or one more, by where it stands: the shape fits the smaller.
    // The ring keeps a whole number of pixels across, rounded down a little, so that at 1.25 it
    // stays two pixels wide and not three.
    const int size = std::max(1, static_cast<int>(std::floor(kPegBox * devicePixelRatio + 1e-6)));
    const double outer = size / 2.0;
    const double hole =
        ring ? outer - std::max(1.0, std::floor(kRingWidth * devicePixelRatio + 0.25)) : -1;
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // A pixel is the shape's when its centre is.
            const double r = std::hypot(x + 0.5 - outer, y + 0.5 - outer);
            if (r <= outer && r >= hole)
                image.setPixel(x, y, ring ? kYellowPegFace : kRedPegFace);
        }
    }
    QPixmap peg = QPixmap::fromImage(image);
    peg.setDevicePixelRatio(devicePixelRatio);
    return peg;
}
