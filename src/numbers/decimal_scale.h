#pragma once
#include <cstdint>
#include <optional>

namespace zarvell {

// The most significant digits of a number that are used: 19 fit a 64-bit
// integer; the digits after them only count for the point's place.
inline constexpr int SIGNIFICANT_DIGITS = 19;

// The magnitude of a decimal number as a Double: its first significant
// digits `used` (up to SIGNIFICANT_DIGITS of them, `used_count`; 0 for no
// digit) times 10^scale. Infinity when too large for a Double.
double decimal_magnitude(std::uint64_t used, int used_count, std::int64_t scale);

// The way every number can take: the digits filled up with zeros to 19, then
// scaled in 64-bit steps, each rounded, then rounded to a Double.
double decimal_by_steps(std::uint64_t used, int used_count, std::int64_t scale);

// One product in place of the steps, for the numbers where it provably
// rounds to the same Double (most of what is typed); nothing for the others.
// Where it gives a value, it is decimal_by_steps's.
std::optional<double> decimal_shortcut(std::uint64_t used, std::int64_t scale);

}  // namespace zarvell
