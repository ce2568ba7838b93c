#include "numbers/decimal_scale.h"

#include <algorithm>
#include <array>
#include <bit>

#include "numbers/binary_rounding.h"
#include "numbers/ten_powers.h"

namespace zarvell {
namespace {

// With 19 digits in m, every scale beyond these gives 0 or a number too
// large; the limits keep the factors to three.
constexpr std::int64_t MIN_SCALE = -MAX_TEN_EXPONENT;
constexpr std::int64_t MAX_SCALE = 314;

constexpr std::array<std::uint64_t, SIGNIFICANT_DIGITS + 1> TEN_TO = [] {
    std::array<std::uint64_t, SIGNIFICANT_DIGITS + 1> t{};
    t[0] = 1;
    for (std::size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 10;
    return t;
}();

// A normal Double keeps the top 53 bits of a 64-bit significand; the 11
// below them are rounded off, and their half-way value is 0x400.
constexpr std::uint64_t DROPPED_BITS = 0x7FF;
constexpr std::uint64_t HALF_WAY = 0x400;
// Closer than this to half-way, the shortcut leaves the number to the steps.
constexpr std::uint64_t MARGIN = 16;

}  // namespace

// The invariant: for 1 <= used < 10^19 and |scale| <= 64, let x be
// used * 10^scale, s the steps' 64-bit result and z the one product of used
// and 10^scale rounded to 64 bits, itself rounded to 64 bits. In the steps m
// is exact, and each of at most three factors and three products is within
// 2^-64 of its exact value, so |s - x| < ((1 + 2^-64)^6 - 1) x < 2^-61 x; the
// same for z's two roundings gives |z - x| < 2^-63 x. With u the last bit of
// z's significand, x < 2^64 u (1 + 2^-62), so |s - z| < 11 u. x lies between
// 10^-64 and 10^83, in the normal range of a Double, so z rounds at its bit
// 11: the points half-way between Doubles lie where z's low 11 bits would be
// 0x400, and none nearer than 2^9 u outside z's binade. When z's low 11 bits
// are more than MARGIN from 0x400, no half-way point lies between s and z,
// and both round to the same Double.
std::optional<double> decimal_shortcut(std::uint64_t used, std::int64_t scale) {
    if (used == 0) return 0.0;
    if (scale < -DIRECT_TEN_EXPONENT || scale > DIRECT_TEN_EXPONENT) return std::nullopt;
    const ExtendedFloat z = multiply(extended_from_integer(used), ten_power_rounded(static_cast<int>(scale)));
    if ((z.significand & DROPPED_BITS) - (HALF_WAY - MARGIN) <= 2 * MARGIN) return std::nullopt;
    return std::bit_cast<double>(round_to_format(z, DOUBLE_FORMAT));
}

double decimal_by_steps(std::uint64_t used, int used_count, std::int64_t scale) {
    if (used == 0) return 0.0;
    const std::uint64_t filled = used * TEN_TO[static_cast<std::size_t>(SIGNIFICANT_DIGITS - used_count)];
    const std::int64_t k = std::clamp(scale + used_count - SIGNIFICANT_DIGITS, MIN_SCALE, MAX_SCALE);
    const ExtendedFloat v = scale_by_ten_power(extended_from_integer(filled), static_cast<int>(k));
    return std::bit_cast<double>(round_to_format(v, DOUBLE_FORMAT));
}

double decimal_magnitude(std::uint64_t used, int used_count, std::int64_t scale) {
    if (const std::optional<double> quick = decimal_shortcut(used, scale)) return *quick;
    return decimal_by_steps(used, used_count, scale);
}

}  // namespace zarvell
