#pragma once
#include <cstdint>

namespace zarvell {

// Single arithmetic as the game does it: rounded to nearest; an overflow or
// an invalid operation raises ErrorNumber::overflow, a division by zero
// ErrorNumber::division_by_zero.
float single_add(float a, float b);
float single_sub(float a, float b);
float single_div(float a, float b);
// A Double result rounded to a Single, with the same checks.
float to_single(double x);
// Rounds to the nearest whole number, ties to even, without touching the
// rounding mode. Values beyond the signed 32-bit range saturate to its ends;
// NaN gives 0. Raises nothing.
std::int32_t to_int32(double x);

}  // namespace zarvell
