#pragma once
#include <bit>
#include <cstdint>

#include "numbers/uint128.h"

namespace zarvell {

// A binary floating-point number with a 64-bit significand and a wide
// exponent: significand * 2^exponent. Kept normalized: the top bit of the
// significand is set, except for zero, whose significand is 0. The exponent
// range is far wider than any value number entry forms, so nothing here ever
// overflows or underflows.
struct ExtendedFloat {
    std::uint64_t significand = 0;
    std::int32_t exponent = 0;

    constexpr bool is_zero() const { return significand == 0; }
    friend bool operator==(const ExtendedFloat&, const ExtendedFloat&) = default;
};

namespace extended_detail {

using Wide = Uint128Halves;

// The full 128-bit product: one instruction where the compiler has 128-bit
// integers, as number entry multiplies once or more for every field.
inline Wide multiply_wide(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
    const Uint128 p = Uint128{a} * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
    return Uint128Halves::product(a, b);
#endif
}

inline ExtendedFloat normalized(std::uint64_t significand, std::int32_t exponent) {
    if (significand == 0) return {};
    const int shift = std::countl_zero(significand);
    return {significand << shift, exponent - shift};
}

}  // namespace extended_detail

// The integer, exactly.
inline ExtendedFloat extended_from_integer(std::uint64_t n) { return extended_detail::normalized(n, 0); }

// The magnitude of a finite Double, exactly.
ExtendedFloat extended_from_double(double x);

// The product rounded to 64 bits, to nearest with ties to even. Inline, for
// number entry runs it once for each factor of a scale.
inline ExtendedFloat multiply(ExtendedFloat a, ExtendedFloat b) {
    if (a.is_zero() || b.is_zero()) return {};
    extended_detail::Wide p = extended_detail::multiply_wide(a.significand, b.significand);
    std::int32_t exponent = a.exponent + b.exponent + 64;
    // Both factors are normalized, so the product has 127 or 128 bits. Done
    // without branches: whether a product needs the shift, or rounds up, is
    // as good as random.
    const std::uint64_t shift = 1 - (p.high >> 63);
    p.high = (p.high << shift) | ((p.low >> 63) & shift);
    p.low <<= shift;
    exponent -= static_cast<std::int32_t>(shift);
    constexpr std::uint64_t half = std::uint64_t{1} << 63;
    const std::uint64_t up = static_cast<std::uint64_t>(p.low > half) | (static_cast<std::uint64_t>(p.low == half) & p.high);
    p.high += up & 1;
    if (p.high == 0) {
        p.high = half;
        ++exponent;
    }
    return {p.high, exponent};
}

}  // namespace zarvell
