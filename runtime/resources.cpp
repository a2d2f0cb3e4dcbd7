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

// Numbered bitmaps. 11..18 and the pegs are hand-drawn XPM in resources/pictures/;
// 21 and 24 are drawn at build time by tools/artgen.
constexpr std::array<Bitmap, 12> kBitmaps = {{
    {11, "11.xpm"}, // picColor(0) and picColorX(0): piece 0, Bram
    {12, "12.xpm"}, // picColor(1): piece 1, Joro
    {13, "13.xpm"}, // picColor(2): piece 2, Quenna
    {14, "14.xpm"}, // picColor(3): piece 3, Orlis
    {15, "15.xpm"}, // picColor(4): piece 4, Mivette
    {16, "16.xpm"}, // picColor(5): piece 5, Vai-Sen
    {17, "17.xpm"}, // picColor(6): piece 6, Hestral
    {18, "18.xpm"}, // picColor(7): piece 7, Pock
    {21, "21.xpm"}, // picQ: the emblem over the secret line during a game
    {22, "22.xpm"}, // imgB: red peg
    {23, "23.xpm"}, // imgW: yellow peg
    {24, "24.xpm"}, // Picture2: the board
}};
// Pictures without a number, all drawn by tools/artgen.
constexpr const char* kFighterFile = "fighter.xpm"; // Image3
constexpr const char* kTitleFile = "title.xpm";     // Image2
constexpr std::array<const char*, 2> kIconFiles = {"icon48.xpm", "icon256.xpm"}; // the window icon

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
    for (const char* file : kIconFiles)
        icon.addPixmap(load(file));
    return icon;
}
