#include "numbers/binary_rounding.h"

#include <algorithm>

namespace zarvell {
namespace {

// Rounds significand / 2^shift to an integer, to nearest with ties to even.
// A shift of 64 or more leaves at most the round bit: the normalized
// significand is at least half of 2^64.
std::uint64_t shift_rounded(std::uint64_t significand, std::int64_t shift) {
    if (shift > 64) return 0;
    if (shift == 64) return significand > (std::uint64_t{1} << 63) ? 1 : 0;
    if (shift == 0) return significand;
    const std::uint64_t kept = significand >> shift;
    const std::uint64_t rest = significand & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    const bool up = rest > half || (rest == half && (kept & 1) != 0);
    return kept + (up ? 1 : 0);
}

}  // namespace

// With top the exponent of the leading bit, the number's quantum is
// 2^(max(top, min_exponent) - precision + 1). The rounded count q of quanta
// then encodes directly: below the normal range the biased exponent field is
// 0 and q < 2^(precision - 1), or q reaches exactly that and becomes the
// smallest normal number; in the normal range q carries its hidden bit, which
// adds one to the exponent field (and a carry out of the significand adds one
// more), so the field is written as top - min_exponent.
std::uint64_t round_to_format(ExtendedFloat v, const BinaryFormat& format) {
    if (v.is_zero()) return 0;
    const std::int64_t top = std::int64_t{v.exponent} + 63;
    const std::uint64_t infinity = infinity_bits(format);
    if (top > format.max_exponent) return infinity;
    const std::int64_t quantum =
        std::max<std::int64_t>(top, format.min_exponent) - (format.precision - 1);
    const std::uint64_t q = shift_rounded(v.significand, quantum - v.exponent);
    const auto field = static_cast<std::uint64_t>(std::max<std::int64_t>(top - format.min_exponent, 0));
    return std::min((field << (format.precision - 1)) + q, infinity);
}

}  // namespace zarvell
