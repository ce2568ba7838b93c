#pragma once
#include "numbers/extended_float.h"

namespace zarvell {

// The largest |k| that scale_by_ten_power is given.
inline constexpr int MAX_TEN_EXPONENT = 346;

// v * 10^k, worked out as a chain of roundings: for each octal digit d of
// |k| that is not 0, lowest first (place g = 0, 1, 2), v is multiplied by the
// constant 10^(d * 8^g), or by its reciprocal when k is negative.
// |k| <= MAX_TEN_EXPONENT.
ExtendedFloat scale_by_ten_power(ExtendedFloat v, int k);

// The largest |n| that ten_power_rounded is given.
inline constexpr int DIRECT_TEN_EXPONENT = 64;

// 10^n rounded to 64 bits, to nearest, for |n| <= DIRECT_TEN_EXPONENT: one
// factor in place of the chain, where one rounding is known to do.
ExtendedFloat ten_power_rounded(int n);

// The constant for 10^n, n = +-d * 8^g with d in 1..7 (only up to 5 at
// g = 2, as far as MAX_TEN_EXPONENT needs): the exact power rounded to 64
// bits, to nearest.
ExtendedFloat ten_power_constant(int n);

}  // namespace zarvell
