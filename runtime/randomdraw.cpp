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

double RandomDraw::rnd()
{
    // The clock reading is mixed into the engine's own state rather than replacing it: two
    // draws within one clock tick must not repeat each other, or the secret's redraw loop
    // would spin until the clock moves on.
    const auto t = static_cast<std::uint64_t>(clock_.now());
    std::seed_seq seq{static_cast<std::uint32_t>(t), static_cast<std::uint32_t>(t >> 32),
                      static_cast<std::uint32_t>(engine_()), static_cast<std::uint32_t>(engine_())};
    engine_.seed(seq);
    // 53 random bits over 2^53: exactly representable, so never 1.0.
    const std::uint64_t bits = (static_cast<std::uint64_t>(engine_()) << 21) ^ (engine_() >> 11);
    return static_cast<double>(bits & ((std::uint64_t{1} << 53) - 1)) / 9007199254740992.0;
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
