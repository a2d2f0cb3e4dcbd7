// The one table from picture ids to the game's resource files, and where each picture goes.
#include "runtime/resources.h"

#include <QString>

#include <algorithm>
#include <array>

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
