#include "numbers/extended_float.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <random>
#include <vector>

#include "big_number.h"
#include "numbers/binary_rounding.h"
#include "numbers/decimal_scale.h"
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
void expect_nearest_power(int signed_n, ExtendedFloat c) {
    SCOPED_TRACE(signed_n);
    const int n = signed_n < 0 ? -signed_n : signed_n;
    ASSERT_EQ(c.significand >> 63, 1u);
    const BigNumber twice = BigNumber::of(c.significand).shifted(1);
    BigNumber below = dyadic(twice - BigNumber::of(1), c.exponent - 1);
    BigNumber above = dyadic(twice + BigNumber::of(1), c.exponent - 1);
    BigNumber x = dyadic(BigNumber::power_of_ten(n), 0);
    if (signed_n < 0) {
        x = dyadic(1, 0);
        for (int i = 0; i < n; ++i) {
            below = below.times(10);
            above = above.times(10);
        }
    }
    EXPECT_LT(below, x);
    EXPECT_LT(x, above);
}

TEST(TenPowerConstants, EachIsTheExactPowerRoundedToNearest) {
    for (int n : constant_exponents()) {
        for (int sign : {1, -1}) expect_nearest_power(sign * n, ten_power_constant(sign * n));
    }
    for (int n = -DIRECT_TEN_EXPONENT; n <= DIRECT_TEN_EXPONENT; ++n) expect_nearest_power(n, ten_power_rounded(n));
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

// The reference: the exact product in 128 bits (the compiler's own type where
// it has one, checked against it in uint128_test.cpp where it has not).
using Wide = Uint128;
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

// Digits as number entry hands them over: up to 19 significant digits, the
// value digits * 10^scale.
struct ScaledDigits {
    std::uint64_t used;
    int count;
    std::int64_t scale;
};

ScaledDigits scaled(std::uint64_t used, std::int64_t scale) {
    return {used, static_cast<int>(std::to_string(used).size()), scale};
}

// 1 to 19 random digits at scales a little beyond the shortcut's on either side.
ScaledDigits random_scaled_digits(std::mt19937_64& rng) {
    const int count = 1 + static_cast<int>(rng() % 19);
    std::uint64_t used = 1 + rng() % 9;
    for (int i = 1; i < count; ++i) used = used * 10 + rng() % 10;
    return {used, count, static_cast<std::int64_t>(rng() % 141) - 70};
}

// Whole numbers up to a little beyond 2^53, the last Double that every
// integer below has, with zeros at the end moved into the scale.
ScaledDigits random_whole_number(std::mt19937_64& rng) {
    std::uint64_t n = rng() % ((std::uint64_t{1} << 53) + 64) >> (rng() % 54);
    if (n == 0) n = 1;
    std::int64_t zeros = 0;
    while (n % 10 == 0 && rng() % 2 == 0) {
        n /= 10;
        ++zeros;
    }
    return scaled(n, zeros);
}

// 19 digits within a few units of the last digit of the point half-way
// between two neighbouring Doubles: the two Doubles' own digits, averaged,
// moved by up to 4 units. This is where the steps and the one product can
// round apart, and where the shortcut's margin begins.
ScaledDigits near_double_midpoint(std::mt19937_64& rng) {
    for (;;) {
        // From about 10^-45 to 10^82.
        const std::uint64_t field = 1023 - 149 + rng() % 422;
        const double low = std::bit_cast<double>(field << 52 | (rng() >> 12));
        const double high = std::bit_cast<double>(std::bit_cast<std::uint64_t>(low) + 1);
        char a[40], b[40];
        const auto ea = std::to_chars(a, a + sizeof a, low, std::chars_format::scientific, 18).ptr;
        const auto eb = std::to_chars(b, b + sizeof b, high, std::chars_format::scientific, 18).ptr;
        const std::string ta(a, ea), tb(b, eb);  // d.ddd...e+x
        const std::size_t pa = ta.find('e'), pb = tb.find('e');
        if (ta.substr(pa) != tb.substr(pb)) continue;  // a power of ten between them
        const std::uint64_t da = std::stoull(ta.substr(0, 1) + ta.substr(2, pa - 2));
        const std::uint64_t db = std::stoull(tb.substr(0, 1) + tb.substr(2, pb - 2));
        const std::uint64_t moved = da + (db - da) / 2 + rng() % 9 - 4;
        if (moved >= 10'000'000'000'000'000'000u) continue;  // 20 digits
        return {moved, static_cast<int>(std::to_string(moved).size()), std::stoi(ta.substr(pa + 1)) - 18};
    }
}

ScaledDigits random_scaled(std::mt19937_64& rng, int i) {
    switch (i % 3) {
        case 0: return random_scaled_digits(rng);
        case 1: return random_whole_number(rng);
        default: return near_double_midpoint(rng);
    }
}

constexpr std::uint64_t HALF_WAY = 0x400;

// The shortcut's answers against the steps, and the bound its proof rests
// on: the one product z and the steps round to different Doubles only where
// z's low 11 bits lie within 11 of half-way, inside the margin it keeps.
TEST(DecimalShortcut, GivesTheStepsDoubleWheneverItAnswers) {
    std::mt19937_64 rng(53);
    int answered = 0, declined = 0, apart = 0;
    for (int i = 0; i < ROUNDS * 5; ++i) {
        const ScaledDigits d = random_scaled(rng, i);
        const std::uint64_t steps = std::bit_cast<std::uint64_t>(decimal_by_steps(d.used, d.count, d.scale));
        const std::optional<double> shortcut = decimal_shortcut(d.used, d.scale);
        SCOPED_TRACE(::testing::Message() << d.used << "e" << d.scale);
        if (std::abs(d.scale) > DIRECT_TEN_EXPONENT) {
            ASSERT_FALSE(shortcut);
            continue;
        }
        const ExtendedFloat z = multiply(extended_from_integer(d.used), ten_power_rounded(static_cast<int>(d.scale)));
        const std::uint64_t low = z.significand & 0x7FF;
        if (round_to_format(z, DOUBLE_FORMAT) != steps) {
            ++apart;
            ASSERT_LE(low > HALF_WAY ? low - HALF_WAY : HALF_WAY - low, 11u);
        }
        if (!shortcut) {
            ++declined;
            continue;
        }
        ++answered;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(*shortcut), steps);
    }
    // The inputs reach both ways, and the cases where the margin matters.
    EXPECT_GT(answered, ROUNDS * 3);
    EXPECT_GT(declined, ROUNDS / 20);
    EXPECT_GT(apart, 0);
}

BigNumber times_ten_power(BigNumber b, std::int64_t n) {
    for (std::int64_t i = 0; i < n; ++i) b = b.times(10);
    return b;
}

// Where the shortcut answers, its Double is the one nearest to the exact
// digits * 10^scale, strictly inside the points half-way to its neighbours:
// compared as integers, both sides multiplied by 10^-scale when it is
// negative.
TEST(DecimalShortcut, IsTheNearestDoubleByExactComparison) {
    std::mt19937_64 rng(54);
    int checked = 0;
    for (int i = 0; checked < ROUNDS / 20; ++i) {
        const ScaledDigits d = random_scaled(rng, i);
        const std::optional<double> shortcut = decimal_shortcut(d.used, d.scale);
        if (!shortcut) continue;
        ++checked;
        SCOPED_TRACE(::testing::Message() << d.used << "e" << d.scale);
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(*shortcut);
        ASSERT_GT(bits, 0u);
        const std::int64_t up = d.scale > 0 ? d.scale : 0, down = d.scale < 0 ? -d.scale : 0;
        const BigNumber twice_x = dyadic(times_ten_power(BigNumber::of(d.used), up), 1);
        EXPECT_LT(times_ten_power(double_sum(bits - 1, bits), down), twice_x);
        EXPECT_LT(twice_x, times_ten_power(double_sum(bits, bits + 1), down));
    }
}

}  // namespace
}  // namespace zarvell
