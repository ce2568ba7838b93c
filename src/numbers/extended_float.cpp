/*
 * Unpacks a Double's bits into an integer significand and exponent, ignoring the sign.
 */
#include "numbers/extended_float.h"

#include <bit>

namespace zarvell {

ExtendedFloat extended_from_double(double x) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const auto biased = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    // Subnormals have no hidden bit; a zero fraction gives exponent 0, not -1074.
    if (biased == 0) return extended_detail::normalized(fraction, -1074);
    // For 1.0, biased is 1023: 2^52 * 2^-52, normalized to 2^63 * 2^-63.
    return extended_detail::normalized(fraction | (std::uint64_t{1} << 52), biased - 1075);
}

}  // namespace zarvell
