#include <bit>
#include <cmath>

#include "numbers/binary_rounding.h"
#include "numbers/extended_float.h"
#include "numbers/scan_number.h"
#include "runtime/run_time_error.h"

namespace zarvell {

namespace {
constexpr std::uint8_t OVERFLOW_ERROR = 6;
constexpr std::uint32_t SINGLE_SIGN = std::uint32_t{1} << 31;
}  // namespace

// Rounded in integer code, so that nothing hangs on the floating-point
// unit's rounding mode.
float store_single(const FieldValue& field) {
    if (field.too_large || !std::isfinite(field.value)) raise_error(OVERFLOW_ERROR);
    const std::uint64_t bits = round_to_format(extended_from_double(field.value), SINGLE_FORMAT);
    if (bits == infinity_bits(SINGLE_FORMAT)) raise_error(OVERFLOW_ERROR);
    const auto magnitude = static_cast<std::uint32_t>(bits);
    return std::bit_cast<float>(std::signbit(field.value) ? magnitude | SINGLE_SIGN : magnitude);
}

}  // namespace zarvell
