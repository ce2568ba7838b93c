#include "numbers/number_text.h"

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

#include "numbers/uint128.h"

namespace zarvell {
namespace {

// Invariants of the digit computation. A finite nonzero Single is v = m * 2^e2
// with 1 <= m < 2^24 and -149 <= e2 <= 104. L = floor(log2 v) lies in
// [-149, 127], and k0 = (L * 78913) >> 18 equals floor(L * log10 2) for every
// such L. Then 10^k0 <= 2^L <= v < 2^(L+1) < 2 * 10^(k0+1), so the decimal
// exponent k of v's first digit is k0 or k0 + 1, and
//   y = floor(2 * v * 10^s),  s = 6 - k0 in [-32, 51],
// lies in [2 * 10^6, 4 * 10^7). y is computed without any rounding:
//   s >= 0: y = floor(m * 5^s * 2^a), a = e2 + s + 1 <= 1. m * 5^s < 2^143 is
//           kept as two 128-bit partial products (Uint128) and shifted right by -a
//           (when a >= 0 the product is y itself or half of it, < 2^26).
//   s < 0:  y = floor((m * 2^a) / 5^-s), 1 <= a <= 73, so m * 2^a < 2^97 and
//           5^-s <= 5^32 < 2^75: one 128-bit division.
// When y >= 2 * 10^7 the first digit sits at k0 + 1 and y becomes y / 10, as
// floor(floor(x) / 10) = floor(x / 10). Finally r = (y + 1) / 2 =
// floor(v * 10^(6-k) + 1/2) is v rounded to seven digits with halves up, in
// [10^6, 10^7]; r = 10^7 is the carry out of the first digit.

constexpr int MIN_DIGITS_VALUE = 1'000'000;  // the smallest seven-digit number
constexpr int MAX_POW5 = 51;

constexpr auto POW5 = [] {
    std::array<Uint128, MAX_POW5 + 1> table{};
    Uint128 p = 1;
    for (auto& entry : table) {
        entry = p;
        p *= 5;
    }
    return table;
}();

// v rounded to seven digits: D * 10^(k - n + 1), with k the power of ten of D's first digit.
struct Rounded {
    std::uint32_t digits;  // D, trailing zeros dropped, first digit not 0
    int count;             // n, the number of digits of D
    int first_exponent;    // k = e + n - 1
};

// floor(m * 5^s * 2^a) for 0 <= s <= MAX_POW5, when the result is below 2^64.
std::uint64_t scale_up(std::uint32_t m, int s, int a) {
    const Uint128 p = POW5[static_cast<std::size_t>(s)];
    if (a >= 0) return static_cast<std::uint64_t>((m * p) << a);
    const int shift = -a;
    const Uint128 low = static_cast<Uint128>(m) * static_cast<std::uint64_t>(p);
    const Uint128 high = m * (p >> 64) + (low >> 64);  // the product is high * 2^64 + low64
    const std::uint64_t low64 = static_cast<std::uint64_t>(low);
    if (shift >= 64) return static_cast<std::uint64_t>(high >> (shift - 64));
    return static_cast<std::uint64_t>((high << (64 - shift)) | (low64 >> shift));
}

// floor(m * 2^a / 5^t) for 1 <= t <= 32 and 1 <= a <= 73.
std::uint64_t scale_down(std::uint32_t m, int t, int a) {
    const Uint128 numerator = static_cast<Uint128>(m) << a;
    const Uint128 divisor = POW5[static_cast<std::size_t>(t)];
    if ((numerator >> 64) == 0 && (divisor >> 64) == 0) {
        return static_cast<std::uint64_t>(numerator) / static_cast<std::uint64_t>(divisor);
    }
    return static_cast<std::uint64_t>(numerator / divisor);
}

Rounded round_to_seven(std::uint32_t m, int e2) {
    const int bits = std::bit_width(m);
    const int log2_floor = e2 + bits - 1;
    int k = (log2_floor * 78913) >> 18;
    const int s = 6 - k;
    std::uint64_t y = s >= 0 ? scale_up(m, s, e2 + s + 1) : scale_down(m, -s, e2 + s + 1);
    if (y >= 20ULL * MIN_DIGITS_VALUE) {
        y /= 10;
        ++k;
    }
    auto r = static_cast<std::uint32_t>((y + 1) / 2);
    if (r == 10U * MIN_DIGITS_VALUE) {
        r = MIN_DIGITS_VALUE;
        ++k;
    }
    int count = 7;
    while (r % 10 == 0) {
        r /= 10;
        --count;
    }
    return {r, count, k};
}

// Writes text into a small fixed buffer; a Single's text never exceeds 13 characters.
struct TextBuffer {
    std::array<char, 16> chars{};
    std::size_t size = 0;

    void put(char c) { chars[size++] = c; }
    void put_repeated(char c, int times) {
        for (int i = 0; i < times; ++i) put(c);
    }
    void put_digits(const char* first, int count) {
        for (int i = 0; i < count; ++i) put(first[i]);
    }
    std::string text() const { return {chars.data(), size}; }
};

// Fixed form with p = k + 1 digits before the point.
void put_fixed(TextBuffer& out, const char* d, int n, int p) {
    if (p >= n) {
        out.put_digits(d, n);
        out.put_repeated('0', p - n);
    } else if (p > 0) {
        out.put_digits(d, p);
        out.put('.');
        out.put_digits(d + p, n - p);
    } else {
        out.put('.');
        out.put_repeated('0', -p);
        out.put_digits(d, n);
    }
}

// Exponent form. A Single's decimal exponent lies in [-45, 38]: two digits always suffice.
void put_exponent_form(TextBuffer& out, const char* d, int n, int k) {
    out.put(d[0]);
    if (n > 1) {
        out.put('.');
        out.put_digits(d + 1, n - 1);
    }
    out.put('E');
    out.put(k < 0 ? '-' : '+');
    const int magnitude = k < 0 ? -k : k;
    out.put(static_cast<char>('0' + magnitude / 10));
    out.put(static_cast<char>('0' + magnitude % 10));
}

std::string finite_text(char sign, std::uint32_t m, int e2) {
    const Rounded rounded = round_to_seven(m, e2);
    char digits[7];
    std::uint32_t rest = rounded.digits;
    for (int i = rounded.count - 1; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    TextBuffer out;
    out.put(sign);
    const int k = rounded.first_exponent;
    const int e = k - rounded.count + 1;
    if (e >= -7 && k + 1 <= 7) {
        put_fixed(out, digits, rounded.count, k + 1);
    } else {
        put_exponent_form(out, digits, rounded.count, k);
    }
    return out.text();
}

constexpr std::uint32_t SIGN_BIT = 0x8000'0000;
constexpr std::uint32_t EXPONENT_BITS = 0x7F80'0000;
constexpr std::uint32_t FRACTION_BITS = 0x007F'FFFF;
constexpr std::uint32_t HIDDEN_BIT = 0x0080'0000;

// Infinities and NaNs, first matching row wins. A signalling NaN is never made by
// the game; it prints as a quiet one would.
struct SpecialText {
    std::uint32_t mask;
    std::uint32_t bits;
    std::string_view body;
};
constexpr std::array<SpecialText, 3> SPECIAL_TEXTS{{
    {0xFFFF'FFFF, 0xFFC0'0000, "1.#IND"},  // the default NaN of invalid operations
    {~SIGN_BIT, EXPONENT_BITS, "1.#INF"},
    {EXPONENT_BITS, EXPONENT_BITS, "1.#QNAN"},
}};

std::string special_text(char sign, std::uint32_t bits) {
    for (const SpecialText& row : SPECIAL_TEXTS) {
        if ((bits & row.mask) == row.bits) return sign + std::string(row.body);
    }
    return {};  // not reached: every pattern with all exponent bits set matches the last row
}

}  // namespace

std::string format_single(float x) {
    const auto bits = std::bit_cast<std::uint32_t>(x);
    const char sign = (bits & SIGN_BIT) != 0 ? '-' : ' ';
    const std::uint32_t biased = (bits & EXPONENT_BITS) >> 23;
    const std::uint32_t fraction = bits & FRACTION_BITS;
    if (biased == 0xFF) return special_text(sign, bits);
    if (biased == 0 && fraction == 0) return " 0";
    if (biased == 0) return finite_text(sign, fraction, -149);
    return finite_text(sign, fraction | HIDDEN_BIT, static_cast<int>(biased) - 150);
}

}  // namespace zarvell
