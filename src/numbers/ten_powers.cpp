#include "numbers/ten_powers.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>

namespace zarvell {
namespace {

// The constants are derived exactly at compile time, with a small unsigned
// big integer, and rounded once to 64 bits.

constexpr int LIMBS = 40;  // 1280 bits: twice 10^320 fits

struct BigUnsigned {
    std::array<std::uint32_t, LIMBS> limb{};
    int used = 1;  // limbs at and above this one are 0

    constexpr int bit_length() const {
        for (int i = used - 1; i >= 0; --i) {
            if (limb[i] != 0) return i * 32 + 32 - std::countl_zero(limb[i]);
        }
        return 0;
    }
    // The 64 bits from bit `low` up.
    constexpr std::uint64_t bits_from(int low) const {
        std::uint64_t v = 0;
        for (int b = 63; b >= 0; --b) v = v << 1 | bit(low + b);
        return v;
    }
    constexpr std::uint64_t bit(int i) const {
        return i / 32 < LIMBS ? (limb[i / 32] >> (i % 32)) & 1 : 0;
    }
    constexpr bool any_below(int i) const {
        for (int l = 0; l < i / 32; ++l) {
            if (limb[l] != 0) return true;
        }
        return (limb[i / 32] & ((std::uint32_t{1} << (i % 32)) - 1)) != 0;
    }
    constexpr void multiply_small(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (int i = 0; i < used; ++i) {
            const std::uint64_t t = std::uint64_t{limb[i]} * factor + carry;
            limb[i] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry != 0) limb[used++] = static_cast<std::uint32_t>(carry);
    }
    constexpr void shift_left_one() {
        if (limb[used - 1] >> 31) ++used;
        for (int i = used - 1; i > 0; --i) limb[i] = limb[i] << 1 | limb[i - 1] >> 31;
        limb[0] <<= 1;
    }
    constexpr bool at_least(const BigUnsigned& o) const {
        for (int i = (used > o.used ? used : o.used) - 1; i >= 0; --i) {
            if (limb[i] != o.limb[i]) return limb[i] > o.limb[i];
        }
        return true;
    }
    // *this - o, for *this >= o.
    constexpr void subtract(const BigUnsigned& o) {
        std::uint64_t borrow = 0;
        for (int i = 0; i < used; ++i) {
            const std::uint64_t t = std::uint64_t{limb[i]} - o.limb[i] - borrow;
            limb[i] = static_cast<std::uint32_t>(t);
            borrow = (t >> 32) & 1;
        }
        while (used > 1 && limb[used - 1] == 0) --used;
    }
    constexpr bool is_zero() const { return used == 1 && limb[0] == 0; }
};

constexpr BigUnsigned ten_to(int n) {
    BigUnsigned p;
    p.limb[0] = 1;
    for (; n >= 9; n -= 9) p.multiply_small(1'000'000'000);
    for (; n > 0; --n) p.multiply_small(10);
    return p;
}

// Rounds a 65-bit count (top 64 bits, the round bit below them, and whether
// anything below that is set) to 64 bits, to nearest with ties to even.
constexpr ExtendedFloat round_65(std::uint64_t top, bool round_bit, bool sticky, std::int32_t exponent) {
    if (round_bit && (sticky || (top & 1) != 0)) {
        if (++top == 0) {
            top = std::uint64_t{1} << 63;
            ++exponent;
        }
    }
    return {top, exponent};
}

constexpr ExtendedFloat rounded_power(int n) {
    const BigUnsigned p = ten_to(n);
    const int length = p.bit_length();
    if (length <= 64) return {p.bits_from(0) << (64 - length), length - 64};
    return round_65(p.bits_from(length - 64), p.bit(length - 65) != 0, p.any_below(length - 65), length - 64);
}

// 10^-n: the quotient of 2^t by 10^n with t = length + 64 has exactly 65
// bits (10^n lies strictly between 2^(length-1) and 2^length), found by long
// division one bit at a time; the remainder says whether anything lies below
// it. The dividend's bits down to 2^64 leave 2^length, which holds 10^n
// once: the top quotient bit is 1 and the remainder starts as
// 2^length - 10^n.
constexpr ExtendedFloat rounded_reciprocal(int n) {
    const BigUnsigned p = ten_to(n);
    const int length = p.bit_length();
    BigUnsigned remainder;
    remainder.limb[length / 32] = std::uint32_t{1} << (length % 32);
    remainder.used = length / 32 + 1;
    remainder.subtract(p);
    std::uint64_t quotient_top = 1;
    bool quotient_low = false;
    for (int i = 63; i >= 0; --i) {
        remainder.shift_left_one();
        const bool digit = remainder.at_least(p);
        if (digit) remainder.subtract(p);
        if (i >= 1) {
            quotient_top = quotient_top << 1 | (digit ? 1 : 0);
        } else {
            quotient_low = digit;
        }
    }
    return round_65(quotient_top, quotient_low, !remainder.is_zero(), -length - 63);
}

constexpr int PLACES = 3;
constexpr int DIGITS = 8;
constexpr int PLACE_STEP[PLACES] = {1, 8, 64};
constexpr int TOP_DIGIT[PLACES] = {7, 7, MAX_TEN_EXPONENT / 64};

struct TenPowerTable {
    // [reciprocal][place][digit]; digit 0 is unused.
    ExtendedFloat factor[2][PLACES][DIGITS]{};
};

constexpr TenPowerTable build_table() {
    TenPowerTable table;
    for (int g = 0; g < PLACES; ++g) {
        for (int d = 1; d <= TOP_DIGIT[g]; ++d) {
            table.factor[0][g][d] = rounded_power(d * PLACE_STEP[g]);
            table.factor[1][g][d] = rounded_reciprocal(d * PLACE_STEP[g]);
        }
    }
    return table;
}

constexpr TenPowerTable TABLE = build_table();

// 10^n for every n within DIRECT_TEN_EXPONENT, each rounded once.
constexpr std::array<ExtendedFloat, 2 * DIRECT_TEN_EXPONENT + 1> DIRECT = [] {
    std::array<ExtendedFloat, 2 * DIRECT_TEN_EXPONENT + 1> t{};
    for (int n = -DIRECT_TEN_EXPONENT; n <= DIRECT_TEN_EXPONENT; ++n) {
        t[static_cast<std::size_t>(n + DIRECT_TEN_EXPONENT)] = n < 0 ? rounded_reciprocal(-n) : rounded_power(n);
    }
    return t;
}();

}  // namespace

ExtendedFloat scale_by_ten_power(ExtendedFloat v, int k) {
    const int reciprocal = k < 0 ? 1 : 0;
    int rest = std::abs(k);
    for (int g = 0; g < PLACES && rest != 0; ++g, rest /= DIGITS) {
        const int d = rest % DIGITS;
        if (d != 0) v = multiply(v, TABLE.factor[reciprocal][g][d]);
    }
    return v;
}

ExtendedFloat ten_power_rounded(int n) { return DIRECT[static_cast<std::size_t>(n + DIRECT_TEN_EXPONENT)]; }

ExtendedFloat ten_power_constant(int n) {
    const int reciprocal = n < 0 ? 1 : 0;
    const int magnitude = std::abs(n);
    for (int g = PLACES - 1; g >= 0; --g) {
        if (magnitude % PLACE_STEP[g] != 0) continue;
        const int d = magnitude / PLACE_STEP[g];
        if (d >= 1 && d <= TOP_DIGIT[g]) return TABLE.factor[reciprocal][g][d];
    }
    return {};
}

}  // namespace zarvell
