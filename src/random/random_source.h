#pragma once
#include <cstdint>

#include "platform/clock.h"

namespace zarvell {

constexpr std::uint32_t RNG_START_STATE = 327680;

// The clock-seeded generator: every draw reseeds from the time of day and
// steps once.
class RandomSource {
public:
    explicit RandomSource(platform::Clock& clock) : clock_(clock) {}

    float draw_number();
    float read_clock();
    void reseed(double seed);
    float next_value();

    std::uint32_t state() const { return state_; }
    void set_state(std::uint32_t s) { state_ = s & 0xFFFFFF; }

private:
    platform::Clock& clock_;
    std::uint32_t state_ = RNG_START_STATE;
};

// Rounds toward minus infinity, in the width of x, without touching the
// rounding mode.
double floor_number(double x);
float floor_number(float x);
// Rounds to the nearest whole number, ties to even.
std::int32_t to_int32(double x);

}  // namespace zarvell
