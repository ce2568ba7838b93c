#include "runtime/arithmetic.h"

#include <cmath>
#include <limits>

#include "runtime/code_site.h"
#include "runtime/run_time_error.h"

namespace zarvell {

namespace {

// The game's values are always finite: a result that is not came from an
// overflow or an invalid operation.
float checked(float result) {
    if (!std::isfinite(result)) raise_error(ErrorNumber::overflow);
    return result;
}

}  // namespace

[[gnu::noinline]]
float single_add(float a, float b) {
    ZARVELL_MARK_CALL();
    return checked(a + b);
}

[[gnu::noinline]]
float single_sub(float a, float b) {
    ZARVELL_MARK_CALL();
    return checked(a - b);
}

[[gnu::noinline]]
float single_div(float a, float b) {
    ZARVELL_MARK_CALL();
    if (b == 0.0f) raise_error(a == 0.0f || std::isnan(a) ? ErrorNumber::overflow : ErrorNumber::division_by_zero);
    return checked(a / b);
}

[[gnu::noinline]]
float to_single(double x) {
    ZARVELL_MARK_CALL();
    return checked(static_cast<float>(x));
}

// By integer conversion, which truncates toward zero whatever the rounding
// direction, and exact comparisons.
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
