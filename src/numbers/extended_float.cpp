#include "numbers/extended_float.h"

#include <bit>

namespace zarvell {
namespace {

struct Wide {
    std::uint64_t high;
    std::uint64_t low;
};

// The full 128-bit product, from 32-bit halves so that no compiler
// extension is needed.
Wide multiply_wide(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a_lo = a & 0xFFFFFFFFu, a_hi = a >> 32;
    const std::uint64_t b_lo = b & 0xFFFFFFFFu, b_hi = b >> 32;
    const std::uint64_t lo_lo = a_lo * b_lo;
    const std::uint64_t hi_lo = a_hi * b_lo;
    const std::uint64_t lo_hi = a_lo * b_hi;
    const std::uint64_t hi_hi = a_hi * b_hi;
    // Three terms below 2^32 each: the middle sum cannot overflow.
    const std::uint64_t middle = (lo_lo >> 32) + (hi_lo & 0xFFFFFFFFu) + (lo_hi & 0xFFFFFFFFu);
    return {hi_hi + (hi_lo >> 32) + (lo_hi >> 32) + (middle >> 32),
            (middle << 32) | (lo_lo & 0xFFFFFFFFu)};
}

ExtendedFloat normalized(std::uint64_t significand, std::int32_t exponent) {
    if (significand == 0) return {};
    const int shift = std::countl_zero(significand);
    return {significand << shift, exponent - shift};
}

}  // namespace

ExtendedFloat extended_from_integer(std::uint64_t n) { return normalized(n, 0); }

ExtendedFloat extended_from_double(double x) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const auto biased = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0) return normalized(fraction, -1074);
    return normalized(fraction | (std::uint64_t{1} << 52), biased - 1075);
}

ExtendedFloat multiply(ExtendedFloat a, ExtendedFloat b) {
    if (a.is_zero() || b.is_zero()) return {};
    Wide p = multiply_wide(a.significand, b.significand);
    std::int32_t exponent = a.exponent + b.exponent + 64;
    // Both factors are normalized, so the product has 127 or 128 bits.
    if ((p.high >> 63) == 0) {
        p.high = (p.high << 1) | (p.low >> 63);
        p.low <<= 1;
        --exponent;
    }
    constexpr std::uint64_t half = std::uint64_t{1} << 63;
    const bool up = p.low > half || (p.low == half && (p.high & 1) != 0);
    if (up && ++p.high == 0) {
        p.high = half;
        ++exponent;
    }
    return {p.high, exponent};
}

}  // namespace zarvell
