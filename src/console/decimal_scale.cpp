#include "console/decimal_scale.h"

#include <algorithm>
#include <array>
#include <bit>

#include "console/binary_rounding.h"
#include "console/ten_powers.h"

namespace zarvell {
namespace {

constexpr int SIGNIFICANT_DIGITS = 19;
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

// Every integer up to 2^53 is a Double.
constexpr std::uint64_t DOUBLE_INTEGERS = std::uint64_t{1} << 53;
constexpr int EXACT_SCALES = 16;  // 10^15 < 2^53 < 10^16

// The largest digits that times 10^scale stay within DOUBLE_INTEGERS.
constexpr std::array<std::uint64_t, EXACT_SCALES> EXACT_LIMIT = [] {
    std::array<std::uint64_t, EXACT_SCALES> t{};
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = DOUBLE_INTEGERS / TEN_TO[i];
    return t;
}();

}  // namespace

// The invariant: whenever x = used * 10^scale is an integer of at most 2^53,
// the steps give x itself. m is exact; each of the at most three factors is
// its power within 2^-64 relatively, and each product is rounded within
// 2^-64, so the 64-bit result is x within (1 + 2^-64)^6 - 1 < 2^-61 of it. x
// is a Double, and the nearest points half-way to its neighbours lie at
// least 2^-55 x away (half its spacing, or a quarter of it below a power of
// two), so the result rounds to x. The integer x converts exactly, without
// any rounding.
std::optional<double> decimal_exactly(std::uint64_t used, std::int64_t scale) {
    if (scale < 0 || scale >= EXACT_SCALES || used > EXACT_LIMIT[static_cast<std::size_t>(scale)]) return std::nullopt;
    return static_cast<double>(used * TEN_TO[static_cast<std::size_t>(scale)]);
}

double decimal_by_steps(std::uint64_t used, int used_count, std::int64_t scale) {
    if (used == 0) return 0.0;
    const std::uint64_t filled = used * TEN_TO[static_cast<std::size_t>(SIGNIFICANT_DIGITS - used_count)];
    const std::int64_t k = std::clamp(scale + used_count - SIGNIFICANT_DIGITS, MIN_SCALE, MAX_SCALE);
    const ExtendedFloat v = scale_by_ten_power(extended_from_integer(filled), static_cast<int>(k));
    return std::bit_cast<double>(round_to_format(v, DOUBLE_FORMAT));
}

double decimal_magnitude(std::uint64_t used, int used_count, std::int64_t scale) {
    if (const std::optional<double> exact = decimal_exactly(used, scale)) return *exact;
    return decimal_by_steps(used, used_count, scale);
}

}  // namespace zarvell
