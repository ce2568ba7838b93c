#pragma once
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

// The bits of the format's number nearest to the magnitude of `v`, ties to
// even, with gradual underflow down to 0. Infinity when the nearest number
// would lie at or beyond 2^(max_exponent + 1): the magnitude is then at
// least the point half-way above the largest finite number, too large for
// the format.
std::uint64_t round_to_format(ExtendedFloat v, const BinaryFormat& format);

}  // namespace zarvell
