#pragma once
#include <algorithm>
#include <cstdint>

#include "numbers/extended_float.h"

namespace zarvell {

// An IEEE 754 binary interchange format.
struct BinaryFormat {
    int precision;     // significand bits, the hidden one included
    int min_exponent;  // of the smallest normal number
    int max_exponent;  // of the largest finite number
};

inline constexpr BinaryFormat DOUBLE_FORMAT{53, -1022, 1023};
inline constexpr BinaryFormat SINGLE_FORMAT{24, -126, 127};

// The bits of the format's infinity.
constexpr std::uint64_t infinity_bits(const BinaryFormat& format) {
    return static_cast<std::uint64_t>(format.max_exponent - format.min_exponent + 2) << (format.precision - 1);
}

namespace rounding_detail {

// Rounds significand / 2^shift to an integer, to nearest with ties to even.
// A shift of 64 or more leaves at most the round bit: the normalized
// significand is at least half of 2^64.
constexpr std::uint64_t shift_rounded(std::uint64_t significand, std::int64_t shift) {
    if (shift > 64) return 0;
    if (shift == 64) return significand > (std::uint64_t{1} << 63) ? 1 : 0;
    if (shift == 0) return significand;
    const std::uint64_t kept = significand >> shift;
    const std::uint64_t rest = significand & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    // Without branches: whether a number rounds up is as good as random.
    const std::uint64_t up = static_cast<std::uint64_t>(rest > half) | (static_cast<std::uint64_t>(rest == half) & kept);
    return kept + (up & 1);
}

}  // namespace rounding_detail

// The bits of the format's number nearest to the magnitude of `v`, ties to
// even, with gradual underflow down to 0. Infinity when the nearest number
// would lie at or beyond 2^(max_exponent + 1): the magnitude is then at
// least the point half-way above the largest finite number, too large for
// the format.
//
// With top the exponent of the leading bit, the number's quantum is
// 2^(max(top, min_exponent) - precision + 1). The rounded count q of quanta
// then encodes directly: below the normal range the biased exponent field is
// 0 and q < 2^(precision - 1), or q reaches exactly that and becomes the
// smallest normal number; in the normal range q carries its hidden bit, which
// adds one to the exponent field (and a carry out of the significand adds one
// more), so the field is written as top - min_exponent.
constexpr std::uint64_t round_to_format(ExtendedFloat v, const BinaryFormat& format) {
    if (v.is_zero()) return 0;
    const std::int64_t top = std::int64_t{v.exponent} + 63;
    const std::uint64_t infinity = infinity_bits(format);
    if (top > format.max_exponent) return infinity;
    const std::int64_t quantum =
        std::max<std::int64_t>(top, format.min_exponent) - (format.precision - 1);
    const std::uint64_t q = rounding_detail::shift_rounded(v.significand, quantum - v.exponent);
    const auto field = static_cast<std::uint64_t>(std::max<std::int64_t>(top - format.min_exponent, 0));
    return std::min((field << (format.precision - 1)) + q, infinity);
}

}  // namespace zarvell
