// The game's pictures, loaded by their numeric ids, and the decorative pictures and the icon.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace res {
inline constexpr int kPortraitFirst = 11; // 11..18: the portraits of pieces 0..7, 28 x 28
inline constexpr int kHiddenCode = 21;    // the red emblem shown over the secret line, 28 x 28
inline constexpr int kRedPeg = 22;        // right piece in the right place, 9 x 9
inline constexpr int kYellowPeg = 23;     // right piece in another place, 9 x 9
inline constexpr int kBoard = 24;         // the board, 207 x 415
} // namespace res

// The bitmap with this id; a null pixmap when there is none or it cannot be read.
QPixmap LoadResPicture(int id);
// The peg of this id (kRedPeg, kYellowPeg) told apart by its shape as well as its colour: the
// red one a disc, the yellow one a ring. It is drawn pixel by pixel at the screen's device pixel
// ratio, so that it stays sharp at any scale; null for any other id.
QPixmap LoadShapedPeg(int id, qreal devicePixelRatio);
// The fighter seen from behind at the top left of the window, 85 x 119.
QPixmap LoadFighterPicture();
// The title logo "Tovrask", 125 x 70.
QPixmap LoadTitlePicture();
// The window icon: the red emblem at 48 x 48.
QIcon LoadAppIcon();
