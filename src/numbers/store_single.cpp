#include <bit>
#include <cmath>

#include "numbers/binary_rounding.h"
#include "numbers/extended_float.h"
#include "numbers/scan_number.h"
#include "runtime/run_time_error.h"

namespace zarvell {

namespace {
constexpr std::uint32_t SINGLE_SIGN = std::uint32_t{1} << 31;
constexpr std::uint64_t DOUBLE_MAGNITUDE = ~(std::uint64_t{1} << 63);
// The Double's biased exponent fields whose numbers are normal Singles (or
// round up to 2^128), and the difference of the two biases in place.
constexpr std::uint64_t FIRST_NORMAL_FIELD = 1023 - 126;
constexpr std::uint64_t LAST_NORMAL_FIELD = 1023 + 127;
constexpr int DROPPED_BITS = 52 - 23;
constexpr std::uint64_t REBIAS = (std::uint64_t{1023 - 127}) << 23;

// The bits of the Single nearest to a Double's magnitude, given as its bits;
// infinity when too large for a Single.
std::uint64_t single_bits(std::uint64_t magnitude) {
    const std::uint64_t field = magnitude >> 52;
    if (field < FIRST_NORMAL_FIELD || field > LAST_NORMAL_FIELD) {
        return round_to_format(extended_from_double(std::bit_cast<double>(magnitude)), SINGLE_FORMAT);
    }
    // Rounding the fraction to 23 bits, ties to even; a carry out of it goes
    // on into the exponent field, up to the infinity at 2^128.
    const std::uint64_t half_less = (std::uint64_t{1} << (DROPPED_BITS - 1)) - 1;
    const std::uint64_t rounded = (magnitude + half_less + ((magnitude >> DROPPED_BITS) & 1)) >> DROPPED_BITS;
    return rounded - REBIAS;
}

}  // namespace

// Rounded in integer code, so that nothing hangs on the floating-point
// unit's rounding mode.
float store_single(const FieldValue& field) {
    if (field.too_large || !std::isfinite(field.value)) raise_error(ErrorNumber::overflow);
    const auto double_bits = std::bit_cast<std::uint64_t>(field.value);
    const std::uint64_t bits = single_bits(double_bits & DOUBLE_MAGNITUDE);
    if (bits >= infinity_bits(SINGLE_FORMAT)) raise_error(ErrorNumber::overflow);
    // The sign moved across, without a branch on it.
    const auto sign = static_cast<std::uint32_t>(double_bits >> 32) & SINGLE_SIGN;
    return std::bit_cast<float>(static_cast<std::uint32_t>(bits) | sign);
}

}  // namespace zarvell
