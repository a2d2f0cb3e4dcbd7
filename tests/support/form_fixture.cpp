// Helpers for staging lines of a game in the main window.
#include "form_fixture.h"

#include <algorithm>

std::array<int, 4> missingPieces(const GameState& s)
{
    std::array<int, 4> out{};
    int n = 0;
    for (int p = 0; p < 8 && n < 4; ++p)
        if (std::find(s.nSecret.begin(), s.nSecret.end(), p) == s.nSecret.end())
            out[n++] = p;
    return out;
}
