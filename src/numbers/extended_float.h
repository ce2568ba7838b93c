#pragma once
#include <cstdint>

namespace zarvell {

// A binary floating-point number with a 64-bit significand and a wide
// exponent: significand * 2^exponent. Kept normalized: the top bit of the
// significand is set, except for zero, whose significand is 0. The exponent
// range is far wider than any value number entry forms, so nothing here ever
// overflows or underflows.
struct ExtendedFloat {
    std::uint64_t significand = 0;
    std::int32_t exponent = 0;

    bool is_zero() const { return significand == 0; }
    friend bool operator==(const ExtendedFloat&, const ExtendedFloat&) = default;
};

// The integer, exactly.
ExtendedFloat extended_from_integer(std::uint64_t n);

// The magnitude of a finite Double, exactly.
ExtendedFloat extended_from_double(double x);

// The product rounded to 64 bits, to nearest with ties to even.
ExtendedFloat multiply(ExtendedFloat a, ExtendedFloat b);

}  // namespace zarvell
