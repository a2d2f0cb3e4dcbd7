// The random piece draw of the game.
#include "runtime/randomdraw.h"

#include <QDateTime>

#include <algorithm>
#include <cstdint>

qint64 SystemClock::now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

RandomDraw::RandomDraw(Clock& clock) : clock_(clock)
{
}

namespace {
// The SplitMix64 finaliser: every bit of the result depends on every bit of the input.
std::uint64_t mix(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
} // namespace

double RandomDraw::rnd()
{
    // The clock reading is mixed into the generator's own state rather than replacing it: two
    // draws within one clock tick must not repeat each other, or the secret's redraw loop
    // would spin until the clock moves on.
    const auto t = static_cast<std::uint64_t>(clock_.now());
    state_ = mix(state_ ^ mix(t)) + 0x9E3779B97F4A7C15ULL;
    // 53 random bits over 2^53: exactly representable, so never 1.0.
    return static_cast<double>(mix(state_) >> 11) / 9007199254740992.0;
}

int RandomDraw::piece()
{
    return std::clamp(static_cast<int>(8 * rnd()), 0, 7);
}

std::array<int, 4> drawSecret(RandomDraw& draw)
{
    std::array<int, 4> secret{};
    for (int s = 0; s < 4; ++s) {
        bool clash = true;
        while (clash) {
            secret[s] = draw.piece();
            clash = std::find(secret.begin(), secret.begin() + s, secret[s]) != secret.begin() + s;
        }
    }
    return secret;
}
