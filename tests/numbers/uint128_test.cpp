/*
 * Checks the two-halves 128-bit arithmetic in two ways: against a fixed table of results that
 * needs no wider type, and, where the compiler has unsigned __int128, by running the same random
 * operands through both types and comparing the bits. native() carries a halves value over to the
 * built-in type, operand() makes the inputs, and the fixed seed lets a failing run be repeated.
 */
#include "numbers/uint128.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <random>

namespace zarvell {

// Must stay in the namespace of Uint128Halves, outside the unnamed one, since GoogleTest finds it
// by the argument's type. The low half gets no leading zeros, so high 1 and low 1 prints as 0x1_1.
void PrintTo(const Uint128Halves& v, std::ostream* os) {
    *os << std::hex << "0x" << v.high << "_" << v.low << std::dec;
}

namespace {

using H = Uint128Halves;
constexpr std::uint64_t ALL = ~std::uint64_t{0};

// Results written out, for every machine, whether or not it has a 128-bit
// type to compare with: the carries between the halves and the shifts at 0,
// 64 and the ends are where a two-halves type goes wrong.
TEST(Uint128Halves, GivesTheWrittenOutResults) {
    // The low half has its top bit set, so shifting up by one must carry: the high half doubles to
    // ...BDE0 and gains the one, giving ...BDE1.
    const H a{0x123456789ABCDEF0, 0xFEDCBA9876543210};
    struct Case {
        const char* what;
        H got;
        H expected;
    };
    const Case cases[] = {
        {"product of the largest halves", H::product(ALL, ALL), {ALL - 1, 1}},
        {"product of 2^32 and 2^32", H::product(std::uint64_t{1} << 32, std::uint64_t{1} << 32), {1, 0}},
        {"product wraps", a * H{0xFEDCBA9876543210}, {0x212849961EF529CC, 0xDEEC6CD7A44A4100}},
        {"carry into the high half", H{ALL} + H{1}, {1, 0}},
        {"borrow from the high half", H{1, 0} - H{1}, {0, ALL}},
        {"wrap below zero", H{0} - H{1}, {ALL, ALL}},
        {"shift up 0", a << 0, a},
        {"shift up 1", a << 1, {0x2468ACF13579BDE1, 0xFDB97530ECA86420}},
        {"shift up 64", a << 64, {0xFEDCBA9876543210, 0}},
        {"shift up 100", a << 100, {0x6543210000000000, 0}},
        {"shift down 0", a >> 0, a},
        {"shift down 1", a >> 1, {0x091A2B3C4D5E6F78, 0x7F6E5D4C3B2A1908}},
        {"shift down 65", a >> 65, {0, 0x091A2B3C4D5E6F78}},
        {"shift down 127", a >> 127, {0, 0}},
        {"or", H{1, 2} | H{4, 8}, {5, 10}},
        // The number text's widest division: 2^24 - 1 shifted up 73 places
        // over 5^32, which is wider than 64 bits.
        {"division over a wide divisor", (H{0xFFFFFF} << 73) / H{0x4EE, 0x2D6D415B85ACEF81}, {0, 0x67D88E}},
        {"division below the divisor", H{1, 0} / H{1, 1}, {0, 0}},
        {"division of equals", H{7, 9} / H{7, 9}, {0, 1}},
        {"division by one", a / H{1}, a},
        {"division within 64 bits", H{100} / H{7}, {0, 14}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
    // The high halves decide first and the low ones count on a tie. Comparing low halves alone
    // would get the next two lines wrong.
    EXPECT_TRUE(H(1, 0) < H(1, 1));
    EXPECT_TRUE(H(0, ALL) < H(1, 0));
    EXPECT_FALSE(H(1, 0) < H(0, ALL));
    EXPECT_EQ(static_cast<std::uint64_t>(a), 0xFEDCBA9876543210u);
}

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 Native;

// Widened before the shift, as shifting a 64-bit value by 64 is undefined.
Native native(H v) { return (Native{v.high} << 64) | v.low; }

// Operands of every width, with runs of ones and zeros that make carries.
H operand(std::mt19937_64& rng) {
    // AND leaves about a quarter of the bits set, OR about three quarters.
    const H v{rng() & rng(), rng() | rng()};
    return v >> static_cast<int>(rng() % 128);
}

// Every operator against the compiler's own type, on random operands.
TEST(Uint128Halves, MatchesTheNativeType) {
    struct Operation {
        const char* name;
        std::function<H(H, H, int)> halves;
        std::function<Native(Native, Native, int)> built_in;
    };
    // Both sides must treat the awkward inputs alike: a zero divisor becomes one, a comparison
    // becomes 0 or 1, and product takes the low 64 bits of each operand, widening one so that the
    // built-in multiplication keeps 128 bits.
    const Operation operations[] = {
        {"*", [](H a, H b, int) { return a * b; }, [](Native a, Native b, int) { return a * b; }},
        {"+", [](H a, H b, int) { return a + b; }, [](Native a, Native b, int) { return a + b; }},
        {"-", [](H a, H b, int) { return a - b; }, [](Native a, Native b, int) { return a - b; }},
        {"|", [](H a, H b, int) { return a | b; }, [](Native a, Native b, int) { return a | b; }},
        {"<<", [](H a, H, int n) { return a << n; }, [](Native a, Native, int n) { return a << n; }},
        {">>", [](H a, H, int n) { return a >> n; }, [](Native a, Native, int n) { return a >> n; }},
        {"/", [](H a, H b, int) { return a / (b == H{} ? H{1} : b); },
         [](Native a, Native b, int) { return a / (b == 0 ? 1 : b); }},
        {"<", [](H a, H b, int) { return H{a < b}; }, [](Native a, Native b, int) { return Native{a < b}; }},
        {"product", [](H a, H b, int) { return H::product(a.low, b.low); },
         [](Native a, Native b, int) { return Native{static_cast<std::uint64_t>(a)} * static_cast<std::uint64_t>(b); }},
    };
    std::mt19937_64 rng(19);
    for (const Operation& op : operations) {
        for (int i = 0; i < 20'000; ++i) {
            const H a = operand(rng), b = operand(rng);
            // At most 127, as a built-in shift by 128 is undefined.
            const int n = static_cast<int>(rng() % 128);
            // Stops at the first mismatch instead of printing up to 20,000 of them for one
            // operator.
            ASSERT_EQ(native(op.halves(a, b, n)), op.built_in(native(a), native(b), n))
                << testing::PrintToString(a) << " " << op.name << " " << testing::PrintToString(b) << " (shift " << n
                << ")";
        }
    }
}
#endif

}  // namespace
}  // namespace zarvell
