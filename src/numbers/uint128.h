#pragma once
#include <bit>
#include <cstdint>

namespace zarvell {

// An unsigned 128-bit integer kept as two 64-bit halves, for compilers that
// have no 128-bit integer type (every 32-bit target). It has the operators of
// the built-in type that the number text and the extended product use, with
// the same results, so that one code serves both.
struct Uint128Halves {
    std::uint64_t high = 0;
    std::uint64_t low = 0;

    constexpr Uint128Halves() = default;
    constexpr Uint128Halves(std::uint64_t value) : low(value) {}  // NOLINT: converts as the built-in type does
    constexpr Uint128Halves(std::uint64_t high_half, std::uint64_t low_half) : high(high_half), low(low_half) {}

    constexpr explicit operator std::uint64_t() const { return low; }

    // The full product of two 64-bit numbers, from 32-bit halves.
    static constexpr Uint128Halves product(std::uint64_t a, std::uint64_t b) {
        const std::uint64_t a_lo = a & 0xFFFFFFFFu, a_hi = a >> 32;
        const std::uint64_t b_lo = b & 0xFFFFFFFFu, b_hi = b >> 32;
        const std::uint64_t lo_lo = a_lo * b_lo;
        const std::uint64_t hi_lo = a_hi * b_lo;
        const std::uint64_t lo_hi = a_lo * b_hi;
        const std::uint64_t hi_hi = a_hi * b_hi;
        // Three terms below 2^32 each: the middle sum cannot overflow.
        const std::uint64_t middle = (lo_lo >> 32) + (hi_lo & 0xFFFFFFFFu) + (lo_hi & 0xFFFFFFFFu);
        return {hi_hi + (hi_lo >> 32) + (lo_hi >> 32) + (middle >> 32), (middle << 32) | (lo_lo & 0xFFFFFFFFu)};
    }

    // Modulo 2^128, as the built-in type wraps.
    friend constexpr Uint128Halves operator*(Uint128Halves a, Uint128Halves b) {
        Uint128Halves p = product(a.low, b.low);
        p.high += a.high * b.low + a.low * b.high;
        return p;
    }
    friend constexpr Uint128Halves operator+(Uint128Halves a, Uint128Halves b) {
        const std::uint64_t sum = a.low + b.low;
        return {a.high + b.high + (sum < a.low ? 1u : 0u), sum};
    }
    friend constexpr Uint128Halves operator-(Uint128Halves a, Uint128Halves b) {
        return {a.high - b.high - (a.low < b.low ? 1u : 0u), a.low - b.low};
    }
    friend constexpr Uint128Halves operator|(Uint128Halves a, Uint128Halves b) {
        return {a.high | b.high, a.low | b.low};
    }
    // Shifts by 0 to 127 places, as for the built-in type.
    friend constexpr Uint128Halves operator<<(Uint128Halves a, int n) {
        if (n == 0) return a;
        if (n >= 64) return {a.low << (n - 64), 0};
        return {(a.high << n) | (a.low >> (64 - n)), a.low << n};
    }
    friend constexpr Uint128Halves operator>>(Uint128Halves a, int n) {
        if (n == 0) return a;
        if (n >= 64) return {0, a.high >> (n - 64)};
        return {a.high >> n, (a.low >> n) | (a.high << (64 - n))};
    }
    constexpr Uint128Halves& operator<<=(int n) { return *this = *this << n; }
    constexpr Uint128Halves& operator*=(Uint128Halves b) { return *this = *this * b; }

    friend constexpr bool operator==(Uint128Halves, Uint128Halves) = default;
    friend constexpr bool operator<(Uint128Halves a, Uint128Halves b) {
        return a.high != b.high ? a.high < b.high : a.low < b.low;
    }

    // Bit by bit, one step for each bit the quotient can have: the number
    // text divides only for a quotient of 27 bits at most.
    friend constexpr Uint128Halves operator/(Uint128Halves n, Uint128Halves d) {
        if (n.high == 0 && d.high == 0) return n.low / d.low;
        if (n < d) return 0;
        int shift = d.width_below(n);
        d <<= shift;
        Uint128Halves q;
        for (; shift >= 0; --shift) {
            q <<= 1;
            if (!(n < d)) {
                n = n - d;
                q.low |= 1;
            }
            d = d >> 1;
        }
        return q;
    }

private:
    constexpr int width() const { return high != 0 ? 64 + std::bit_width(high) : std::bit_width(low); }
    // How many places this shifts up before its top bit meets that of n.
    constexpr int width_below(Uint128Halves n) const { return n.width() - width(); }
};

// The compiler's own type where it has one, as it is faster.
#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 Uint128;
#else
using Uint128 = Uint128Halves;
#endif

}  // namespace zarvell
