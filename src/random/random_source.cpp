#include "random/random_source.h"

#include <bit>

#include "runtime/stored_single.h"

namespace zarvell {

float RandomSource::draw_number() {
    const float reading = read_clock();
    reseed(static_cast<double>(reading));
    return number_from_value(next_value());
}

float RandomSource::read_clock() {
    const platform::TimeOfDay t = clock_.now();
    const std::int32_t hundredths = ((60 * t.hour + t.minute) * 60 + t.second) * 100 + t.hundredths;
    // N is below 2^24, so the Double division is correctly rounded and its
    // rounding to Single lands on the Single nearest N / 100 for every N.
    // Stored as a Single before its bits become the seed.
    return stored_single(static_cast<float>(static_cast<double>(hundredths) / 100.0));
}

void RandomSource::reseed(double seed) {
    // Bits 32..47 and 48..63 of the seed; the low 32 bits play no part.
    const auto bits = std::bit_cast<std::uint64_t>(seed);
    const auto w2 = static_cast<std::uint32_t>((bits >> 32) & 0xFFFF);
    const auto w3 = static_cast<std::uint32_t>(bits >> 48);
    state_ = (state_ & 0xFF) | ((w2 ^ w3) << 8);
}

float RandomSource::next_value() {
    state_ = (state_ * RNG_MULTIPLIER + RNG_INCREMENT) & 0xFFFFFF;
    // Exact: a 24-bit integer scaled by a power of two.
    return static_cast<float>(state_) / RNG_MODULUS;
}

float number_from_value(float value) {
    // 24 significant bits times 7 fit a Double exactly.
    const double product = static_cast<double>(value) * static_cast<double>(NUMBER_SPAN);
    return static_cast<float>(floor_number(product));
}

}  // namespace zarvell
