// Where the game's controls stand in the play area (pixels below the menu bar) and how a
// screenshot of them is read: pegs, pieces, the hidden-code emblem, enabled buttons.
#pragma once

#include "solver.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <array>
#include <optional>
#include <vector>

namespace e2e {

namespace layout {

constexpr QRect kPicture3{0, 188, 133, 305};
constexpr QRect kLblTime{0 + 4, 188 + 8, 125, 35};
constexpr QRect kCmdStart{0 + 8, 188 + 42, 117, 23};
constexpr QRect kCmdHint{0 + 8, 188 + 66, 117, 23};
constexpr QRect kBoard{142, 8, 207, 417};
constexpr QRect kPalettePanel{142, 432, 261, 53};
// The piece name under the palette, inside the panel's border (60, 480 twips, 3735 x 225).
constexpr QRect kLabel2{142 + 1 + 4, 432 + 1 + 32, 249, 15};

// Cell i of line 1..8, and of the secret line 9.
QRect cell(int line, int i);
// Peg u of line 1..8.
QRect peg(int line, int u);
// Palette slot i, inside the panel's one-pixel border.
QRect slot(int i);

inline QPoint centre(const QRect& r) { return r.center(); }

} // namespace layout

// The dark blue of the panel at the left, painted once the window is up.
inline const QColor kPanelBlue(0x00, 0x00, 0x40);

// One screenshot read in the coordinates of the play area.
class Shot {
public:
    Shot() = default;
    Shot(QImage image, QPoint central) : image_(std::move(image)), central_(central) {}

    bool isNull() const { return image_.isNull(); }
    const QImage& image() const { return image_; }
    QColor pixel(QPoint p) const { return image_.pixelColor(central_ + p); }
    QImage block(const QRect& r) const { return image_.copy(r.translated(central_)); }

private:
    QImage image_;
    QPoint central_;
};

enum class Peg { None, Red, Yellow, Unclear };

// Pixels of the block that are not (nearly) black.
int litPixels(const QImage& block);
bool isBlack(const QImage& block);
// Pixels within `tolerance` of `colour` on every channel.
int pixelsNear(const QImage& block, const QColor& colour, int tolerance);

Peg readPeg(const QImage& block);
// The four pegs of a line as the answer they give; nullopt when a peg is unclear or a red peg
// stands right of a yellow one or an empty slot.
std::optional<Answer> readAnswer(const Shot& shot, int line);

// Same size and the same colour in every pixel, whatever the formats and metadata.
bool sameImage(const QImage& a, const QImage& b);

// The piece a cell shows, by comparing it with the eight palette pictures; -1 when none matches.
int matchPiece(const QImage& cell, const std::array<QImage, 8>& palette);

// The spread of brightness over the inner part of a button: its text stands out sharply when
// the button is enabled and faintly when it is disabled.
int textContrast(const QImage& button);

} // namespace e2e
