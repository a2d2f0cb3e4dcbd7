// The random piece draw: every draw reseeds from the system clock, then takes int(8 * r).
#pragma once

#include <QtGlobal>

#include <array>
#include <cstdint>

// The system clock the draw reseeds from; tests hand in one that stands still.
class Clock {
public:
    virtual ~Clock() = default;
    virtual qint64 now() = 0;
};

class SystemClock final : public Clock {
public:
    qint64 now() override;
};

class RandomDraw {
public:
    explicit RandomDraw(Clock& clock);
    // A uniform number in [0, 1), taken after reseeding from the clock.
    double rnd();
    // A piece index, 0 to 7.
    int piece();

private:
    Clock& clock_;
    // The generator's state; each draw mixes the clock reading into it.
    std::uint64_t state_ = 0x853C49E6748FEA9BULL;
};

// Four different piece indices: each slot is drawn again until it differs from the slots before it.
std::array<int, 4> drawSecret(RandomDraw& draw);
