#include <cstdint>
#include <limits>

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

std::int32_t to_int32(double x) {
    using limits = std::numeric_limits<std::int32_t>;
    if (x != x) return 0;
    if (x >= static_cast<double>(limits::max())) return limits::max();
    if (x <= static_cast<double>(limits::min())) return limits::min();
    const auto whole = static_cast<std::int64_t>(x);
    // Exact: x and its truncation lie within a factor of two of each other.
    const double fraction = x - static_cast<double>(whole);
    std::int64_t rounded = whole;
    if (fraction > 0.5 || (fraction == 0.5 && (whole & 1) != 0)) ++rounded;
    if (fraction < -0.5 || (fraction == -0.5 && (whole & 1) != 0)) --rounded;
    return static_cast<std::int32_t>(rounded);
}

}  // namespace zarvell
