#include "numbers/extended_float.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

#include "big_number.h"
#include "numbers/binary_rounding.h"
#include "numbers/ten_powers.h"

namespace zarvell {
namespace {

using test_math::BigNumber;

#if defined(__SANITIZE_ADDRESS__)
constexpr int ROUNDS = 20'000;
#else
constexpr int ROUNDS = 200'000;
#endif

// Every number below is an integer times 2^BASE, BASE below all exponents
// the checks meet, so dyadic values compare as big integers.
constexpr int BASE = -1400;

BigNumber dyadic(const BigNumber& mantissa, int exponent) { return mantissa.shifted(exponent - BASE); }
BigNumber dyadic(std::uint64_t mantissa, int exponent) { return dyadic(BigNumber::of(mantissa), exponent); }

// The exponents n of the constants 10^n: d * 8^g, d 1..7, up to 5 * 64.
std::vector<int> constant_exponents() {
    std::vector<int> out;
    for (int place : {1, 8, 64}) {
        for (int d = 1; d <= 7 && d * place <= 320; ++d) out.push_back(d * place);
    }
    return out;
}

// c is the nearest 64-bit value to x when (2s - 1) 2^(e-1) < x < (2s + 1)
// 2^(e-1); strict, for no power of ten lies half-way. The reciprocal is
// checked as x * 10^n against 1, by multiplication only.
TEST(TenPowerConstants, EachIsTheExactPowerRoundedToNearest) {
    for (int n : constant_exponents()) {
        for (int sign : {1, -1}) {
            SCOPED_TRACE(sign * n);
            const ExtendedFloat c = ten_power_constant(sign * n);
            ASSERT_EQ(c.significand >> 63, 1u);
            const BigNumber twice = BigNumber::of(c.significand).shifted(1);
            BigNumber below = dyadic(twice - BigNumber::of(1), c.exponent - 1);
            BigNumber above = dyadic(twice + BigNumber::of(1), c.exponent - 1);
            BigNumber x = dyadic(BigNumber::power_of_ten(n), 0);
            if (sign < 0) {
                x = dyadic(1, 0);
                for (int i = 0; i < n; ++i) {
                    below = below.times(10);
                    above = above.times(10);
                }
            }
            EXPECT_LT(below, x);
            EXPECT_LT(x, above);
        }
    }
}

TEST(TenPowerConstants, EveryScaleInRangeFindsItsFactors) {
    for (int k = -MAX_TEN_EXPONENT; k <= MAX_TEN_EXPONENT; ++k) {
        int rest = k < 0 ? -k : k;
        for (int place = 1; rest != 0; rest /= 8, place *= 8) {
            if (rest % 8 == 0) continue;
            EXPECT_FALSE(ten_power_constant((k < 0 ? -1 : 1) * (rest % 8) * place).is_zero()) << k;
        }
    }
}

TEST(TenPowerScale, FactorsGoLowestOctalDigitFirst) {
    // 10^-73 = 10^-1 * 10^-8 * 10^-64, each product rounded in that order.
    const ExtendedFloat m = extended_from_integer(1234567890123456789u);
    const ExtendedFloat expected = multiply(
        multiply(multiply(m, ten_power_constant(-1)), ten_power_constant(-8)), ten_power_constant(-64));
    EXPECT_EQ(scale_by_ten_power(m, -73), expected);
    EXPECT_EQ(scale_by_ten_power(m, 0), m);
}

constexpr std::uint64_t TOP = std::uint64_t{1} << 63;

struct ProductCase {
    std::uint64_t a, b;
    ExtendedFloat expected;  // with both factors at exponent 0
};

// (2^63 + x)(2^63 + y) = 2^126 + 2^63 (x + y) + xy, normalized one bit up:
// kept 2^63 + x + y, dropped 2xy.
TEST(Multiply, RoundsTheDroppedHalfToNearestEven) {
    const ProductCase cases[] = {
        {TOP + (1u << 31), TOP + (1u << 31), {TOP + (std::uint64_t{1} << 32), 63}},  // tie, even: down
        {TOP + 1, TOP + (std::uint64_t{1} << 62), {TOP + (std::uint64_t{1} << 62) + 2, 63}},  // tie, odd: up
        {TOP + 1, TOP + (std::uint64_t{1} << 62) + 1, {TOP + (std::uint64_t{1} << 62) + 3, 63}},  // above
        {TOP + 3, TOP + 5, {TOP + 8, 63}},                        // small rest: down
        {~std::uint64_t{0}, ~std::uint64_t{0}, {~std::uint64_t{0} - 1, 64}},  // 128 bits: no shift
        {TOP, TOP, {TOP, 63}},                                    // exact
        {0, TOP, {}},                                             // zero
    };
    for (const ProductCase& c : cases) {
        const ExtendedFloat a{c.a, 0}, b{c.b, 0};
        EXPECT_EQ(multiply(a, b), c.expected) << std::hex << c.a << " * " << c.b;
    }
}

TEST(Multiply, CarryOutOfTheSignificandMovesTheExponent) {
    // The product is 2^127 - 0x122ad962: shifted up one bit it keeps all ones
    // and drops more than half, so it rounds up to 2^64, that is 2^63 one
    // place higher.
    const ExtendedFloat a{0x8000000000003039u, 0}, b{0xffffffffffff9f8eu, 0};
    EXPECT_EQ(multiply(a, b), (ExtendedFloat{TOP, 64}));
}

__extension__ typedef unsigned __int128 Wide;

// The reference: the exact product from the compiler's 128-bit integers.
ExtendedFloat reference_product(ExtendedFloat a, ExtendedFloat b) {
    Wide p = Wide{a.significand} * b.significand;
    std::int32_t e = a.exponent + b.exponent;
    while ((p >> 127) == 0) {
        p <<= 1;
        --e;
    }
    std::uint64_t kept = static_cast<std::uint64_t>(p >> 64);
    const auto rest = static_cast<std::uint64_t>(p);
    e += 64;
    if (rest > TOP || (rest == TOP && (kept & 1))) {
        if (++kept == 0) {
            kept = TOP;
            ++e;
        }
    }
    return {kept, e};
}

TEST(Multiply, MatchesTheExactProductRounded) {
    std::mt19937_64 rng(7);
    for (int i = 0; i < ROUNDS; ++i) {
        // Few set bits below the top make ties and carries common.
        const auto shape = [&](std::uint64_t r) { return i % 3 == 0 ? TOP | (r & (r >> 17) & (r >> 33)) : TOP | r; };
        const ExtendedFloat a{shape(rng()), static_cast<std::int32_t>(rng() % 200) - 100};
        const ExtendedFloat b{shape(rng()), static_cast<std::int32_t>(rng() % 200) - 100};
        ASSERT_EQ(multiply(a, b), reference_product(a, b)) << std::hex << a.significand << " * " << b.significand;
    }
}

TEST(ExtendedFrom, IntegersAndDoublesAreExactAndNormalized) {
    EXPECT_EQ(extended_from_integer(0), ExtendedFloat{});
    EXPECT_EQ(extended_from_integer(1), (ExtendedFloat{TOP, -63}));
    EXPECT_EQ(extended_from_integer(10), (ExtendedFloat{TOP + (TOP >> 2), -60}));
    EXPECT_EQ(extended_from_double(-1.5), (ExtendedFloat{TOP + (TOP >> 1), -63}));
    EXPECT_EQ(extended_from_double(0x1p-1074), (ExtendedFloat{TOP, -1074 - 63}));
    EXPECT_EQ(extended_from_double(0x1.8p-1070), (ExtendedFloat{TOP + (TOP >> 1), -1070 - 63}));
    EXPECT_EQ(extended_from_double(0.0), ExtendedFloat{});
}

// A Double's bits as mantissa * 2^exponent; the bits of infinity give 2^1024,
// the step above the largest finite Double.
struct Dyadic {
    std::uint64_t mantissa;
    int exponent;
};

Dyadic double_value(std::uint64_t bits) {
    const auto field = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (field == 0) return {fraction, -1074};
    return {fraction | (std::uint64_t{1} << 52), field - 1075};
}

BigNumber double_sum(std::uint64_t a, std::uint64_t b) {
    const Dyadic x = double_value(a), y = double_value(b);
    return dyadic(x.mantissa, x.exponent) + dyadic(y.mantissa, y.exponent);
}

// The bits are the nearest Double to v when v lies between the midpoints to
// the neighbours, on a midpoint only when the bits are even; v is too large exactly when
// it reaches the midpoint above the largest Double, 2^1024 - 2^970.
void expect_nearest_double(ExtendedFloat v) {
    const std::uint64_t bits = round_to_format(v, DOUBLE_FORMAT);
    const BigNumber twice_v = dyadic(v.significand, v.exponent + 1);
    const BigNumber threshold = dyadic(BigNumber::power_of_two(1024) - BigNumber::power_of_two(970), 1);
    if (bits == infinity_bits(DOUBLE_FORMAT)) {
        EXPECT_GE(twice_v, threshold);
        return;
    }
    ASSERT_LT(bits, std::uint64_t{0x7FF} << 52);
    const bool even = (bits & 1) == 0;
    if (bits > 0) {
        const BigNumber low = double_sum(bits - 1, bits);
        EXPECT_TRUE(even ? low <= twice_v : low < twice_v);
    }
    const BigNumber high = double_sum(bits, bits + 1);
    EXPECT_TRUE(even ? twice_v <= high : twice_v < high);
}

ExtendedFloat random_near_doubles(std::mt19937_64& rng) {
    // The leading bit's exponent, from well below the smallest subnormal to
    // beyond the largest Double.
    const int top = static_cast<int>(rng() % 2200) - 1150;
    ExtendedFloat v{TOP | rng(), top - 63};
    const int dropped = top >= -1022 ? 11 : -1074 - v.exponent;
    if (dropped >= 1 && dropped <= 63 && rng() % 2 == 0) {
        // On a tie, or one unit of the last place beside it.
        const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
        const std::uint64_t offsets[] = {0, 1, ~std::uint64_t{0}};
        v.significand = (v.significand & ~((half << 1) - 1)) | (half + offsets[rng() % 3]);
        v.significand |= TOP;
    }
    return v;
}

TEST(RoundToDouble, IsTheNearestDoubleByExactComparison) {
    const ExtendedFloat edges[] = {
        {0xFFFFFFFFFFFFFC00u, 960},      // 2^1024 - 2^970: too large
        {0xFFFFFFFFFFFFFBFFu, 960},      // just below: the largest Double
        {0xFFFFFFFFFFFFF800u, 960},      // the largest Double itself
        {TOP, -1074 - 64},               // half the smallest subnormal: tie to 0
        {TOP + 1, -1074 - 64},           // just above: the smallest subnormal
        {TOP, -1074 - 65},               // a quarter: 0
        {0xFFFFFFFFFFFFFFFFu, -1022 - 64},  // rounds up into the smallest normal
        {TOP, -1022 - 63},               // the smallest normal
        {0x8000000000000C00u, 0},        // tie, odd: up
        {0x8000000000000400u, 0},        // tie, even: down
    };
    for (const ExtendedFloat& v : edges) {
        SCOPED_TRACE(::testing::Message() << std::hex << v.significand << " " << std::dec << v.exponent);
        expect_nearest_double(v);
    }
    EXPECT_EQ(round_to_format(edges[0], DOUBLE_FORMAT), 0x7FF0000000000000u);
    EXPECT_EQ(round_to_format(edges[1], DOUBLE_FORMAT), 0x7FEFFFFFFFFFFFFFu);
    EXPECT_EQ(round_to_format(edges[3], DOUBLE_FORMAT), 0u);
    EXPECT_EQ(round_to_format(edges[4], DOUBLE_FORMAT), 1u);
    EXPECT_EQ(round_to_format(edges[6], DOUBLE_FORMAT), std::uint64_t{1} << 52);
    EXPECT_EQ(round_to_format(ExtendedFloat{}, DOUBLE_FORMAT), 0u);

    std::mt19937_64 rng(11);
    for (int i = 0; i < ROUNDS / 4; ++i) {
        const ExtendedFloat v = random_near_doubles(rng);
        SCOPED_TRACE(::testing::Message() << std::hex << v.significand << " " << std::dec << v.exponent);
        expect_nearest_double(v);
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace zarvell
