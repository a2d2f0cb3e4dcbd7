// A main window built on the fakes, and a helper for staging lines of a game.
#pragma once

#include "fakes.h"

#include "game/form1.h"

#include <array>

struct FormFixture {
    CallLog log;
    FakeDialogs dialogs{log};
    FakeMci mci{log};
    FixedClock clock;
    Form1 form{dialogs, mci, clock};
};

// Four pieces that are not in the secret, in palette order: a line that scores nothing.
std::array<int, 4> missingPieces(const GameState& state);
