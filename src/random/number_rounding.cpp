#include <cstdint>

#include "random/random_source.h"

// Rounding by integer conversion, which always truncates toward zero whatever
// the floating-point rounding direction, and exact comparisons.

namespace zarvell {

namespace {

constexpr double DOUBLE_WHOLE_FROM = 4503599627370496.0;  // 2^52: every Double from here is whole
constexpr float SINGLE_WHOLE_FROM = 8388608.0f;            // 2^23: likewise for Single

template <typename Real, typename Int>
Real floor_by_truncation(Real x, Real whole_from) {
    // NaN, infinities, zeros of either sign and large values are their own floor.
    if (!(x > -whole_from && x < whole_from) || x == 0) return x;
    Int whole = static_cast<Int>(x);
    if (static_cast<Real>(whole) > x) --whole;
    return static_cast<Real>(whole);
}

}  // namespace

double floor_number(double x) { return floor_by_truncation<double, std::int64_t>(x, DOUBLE_WHOLE_FROM); }

float floor_number(float x) { return floor_by_truncation<float, std::int32_t>(x, SINGLE_WHOLE_FROM); }

}  // namespace zarvell
