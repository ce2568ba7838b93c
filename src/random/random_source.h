#pragma once
#include <cstdint>

#include "platform/clock.h"

namespace zarvell {

constexpr std::uint32_t RNG_START_STATE = 327680;
constexpr std::uint32_t RNG_MULTIPLIER = 214013;
constexpr std::uint32_t RNG_INCREMENT = 2531011;
constexpr float RNG_MODULUS = 16777216.0f;
constexpr float NUMBER_SPAN = 100.0f;

// The clock-seeded generator: every draw reseeds from the time of day and
// steps once, so only the low byte of the state carries from draw to draw.
class RandomSource {
public:
    explicit RandomSource(platform::Clock& clock) : clock_(clock) {}

    // A whole number from 0 to 99, from the clock and the carried low byte.
    float draw_number();
    // Seconds since local midnight, to the hundredth, as the nearest Single.
    float read_clock();
    // Replaces bits 8..23 of the state from bits 32..63 of the seed.
    void reseed(double seed);
    // Steps the state once and returns it as a fraction of 2^24.
    float next_value();

    std::uint32_t state() const { return state_; }
    void set_state(std::uint32_t s) { state_ = s & 0xFFFFFF; }

private:
    platform::Clock& clock_;
    std::uint32_t state_ = RNG_START_STATE;
};

// A value in [0, 1) scaled to a whole number 0..99; the product is floored
// exactly, never rounded to Single first.
float number_from_value(float value);

// Rounds toward minus infinity, in the width of x, without touching the
// rounding mode.
double floor_number(double x);
float floor_number(float x);

}  // namespace zarvell
