// The pictures the generator draws for the game.
#pragma once

#include "canvas.h"

namespace art {

// Picture 24, 207 x 415: nine rows of four boxes around the board's cells, with row labels.
Canvas board();
// The red shield with a keyhole, the emblem of the hidden code: picture 21, 28 x 28 on black.
Canvas hiddenCode();
// The same emblem as the window icon, size x size on a transparent ground; the sizes of the
// desktop's icon theme are drawn, those of 32 and below tuned pixel by pixel.
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
Canvas icon(int size);
// The title "Tovrask" in light raised letters, 125 x 70.
Canvas title();
// A fighter seen from behind, 85 x 119.
Canvas fighter();

} // namespace art
