// The pictures the generator draws for the game.
#pragma once

#include "canvas.h"

namespace art {

// Picture 24, 207 x 415: nine rows of four boxes around the board's cells, with row labels.
Canvas board();
// The red shield with a keyhole: picture 21 at 28 x 28 and the window icon at any size.
Canvas emblem(int size);
// The title "Tovrask" in light raised letters, 125 x 70.
Canvas title();
// A fighter seen from behind, 85 x 119.
Canvas fighter();

} // namespace art
