#include "runtime/arithmetic.h"

#include <cmath>

#include "runtime/code_site.h"
#include "runtime/run_time_error.h"

namespace zarvell {

namespace {

// The game's values are always finite: a result that is not came from an
// overflow or an invalid operation.
float checked(float result) {
    if (!std::isfinite(result)) raise_error(6);
    return result;
}

}  // namespace

[[gnu::noinline]]
float single_add(float a, float b) {
    const CalledFrom called_from(__builtin_return_address(0)); return checked(a + b); }

[[gnu::noinline]]
float single_sub(float a, float b) {
    const CalledFrom called_from(__builtin_return_address(0)); return checked(a - b); }

[[gnu::noinline]]
float single_div(float a, float b) {
    const CalledFrom called_from(__builtin_return_address(0));
    if (b == 0.0f) raise_error(a == 0.0f || std::isnan(a) ? 6 : 11);
    return checked(a / b);
}

[[gnu::noinline]]
float to_single(double x) {
    const CalledFrom called_from(__builtin_return_address(0)); return checked(static_cast<float>(x)); }

}  // namespace zarvell
