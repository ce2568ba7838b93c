#include "numbers/decimal_field.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "numbers/binary_rounding.h"
#include "numbers/ten_powers.h"

namespace zarvell {
namespace {

constexpr int SIGNIFICANT_DIGITS = 19;
constexpr int MAX_EXPONENT_VALUE = 32767;
// With 19 digits in m, every scale beyond these gives 0 or a number too
// large; the limits keep the factors to three.
constexpr std::int64_t MIN_SCALE = -MAX_TEN_EXPONENT;
constexpr std::int64_t MAX_SCALE = 314;
// The point's place is limited to this: far beyond every scale that
// changes a result, and far from any overflow of the scale formed from it.
constexpr std::int64_t COUNT_LIMIT = std::int64_t{1} << 30;
constexpr std::uint64_t SATURATED = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t INT64_MAGNITUDE = std::uint64_t{1} << 63;
constexpr std::uint64_t SATURATE_ABOVE = INT64_MAGNITUDE / 10;
constexpr int CURRENCY_PLACES = 4;

constexpr std::array<std::uint64_t, SIGNIFICANT_DIGITS> TEN_TO = [] {
    std::array<std::uint64_t, SIGNIFICANT_DIGITS> t{};
    t[0] = 1;
    for (std::size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 10;
    return t;
}();

// Hands out the characters of a decimal number, skipping blanks before each.
class Reader {
public:
    Reader(std::string_view text, std::size_t pos) : text_(text), pos_(pos), end_(pos) {}
    int peek() {
        pos_ = skip_blanks(text_, pos_);
        return char_at(text_, pos_);
    }
    void take() { end_ = ++pos_; }
    std::size_t end() const { return end_; }

private:
    std::string_view text_;
    std::size_t pos_;
    std::size_t end_;
};

// Beyond 2^63 no digit string is in any range it is checked against.
std::uint64_t times_ten_plus(std::uint64_t n, int digit) {
    return n > SATURATE_ABOVE ? SATURATED : n * 10 + static_cast<std::uint64_t>(digit);
}

// Counts of digits cannot overflow: there are no more than characters.
struct Mantissa {
    std::int64_t digits = 0;
    bool point = false;
    std::int64_t digits_before_point = 0;
    std::int64_t leading_zeros = 0;  // before the first significant digit
    std::uint64_t used = 0;          // the first significant digits
    int used_count = 0;
    std::uint64_t all_digits = 0;    // every digit as one integer, saturating

    std::int64_t fraction_digits() const { return point ? digits - digits_before_point : 0; }
    // p: the significant digits before the point, or minus the zeros between
    // the point and the first significant digit.
    std::int64_t point_place() const {
        const std::int64_t before = point ? digits_before_point : digits;
        return std::clamp(before - leading_zeros, -COUNT_LIMIT, COUNT_LIMIT);
    }
};

void add_digit(Mantissa& m, int digit) {
    ++m.digits;
    m.all_digits = times_ten_plus(m.all_digits, digit);
    if (m.used_count == 0 && digit == 0) {
        ++m.leading_zeros;
    } else if (m.used_count < SIGNIFICANT_DIGITS) {
        m.used = m.used * 10 + static_cast<std::uint64_t>(digit);
        ++m.used_count;
    }
}

Mantissa read_mantissa(Reader& r) {
    Mantissa m;
    for (int c = r.peek();; c = r.peek()) {
        if (is_digit(c)) {
            r.take();
            add_digit(m, c - '0');
        } else if (c == '.' && !m.point) {
            r.take();
            m.point = true;
            m.digits_before_point = m.digits;
        } else {
            // A second point is taken only while no digit has been read.
            if (c == '.' && m.digits == 0) r.take();
            return m;
        }
    }
}

bool read_sign(Reader& r) {
    const int c = r.peek();
    if (c != '+' && c != '-') return false;
    r.take();
    return c == '-';
}

struct Exponent {
    bool letter = false;
    int value = 0;
};

Exponent read_exponent(Reader& r) {
    Exponent e;
    const int c = upper(r.peek());
    if (c != 'E' && c != 'D') return e;
    r.take();
    e.letter = true;
    const bool negative = read_sign(r);
    for (int d = r.peek(); is_digit(d); d = r.peek()) {
        r.take();
        e.value = std::min(e.value * 10 + (d - '0'), MAX_EXPONENT_VALUE);
    }
    if (negative) e.value = -e.value;
    return e;
}

// m * 10^k with m the used digits filled up to 19: scaled and rounded in
// 64-bit steps, then rounded to a Double. Infinity when too large for a
// Double.
double magnitude(const Mantissa& m, int exponent) {
    if (m.used == 0) return 0.0;
    const std::uint64_t filled = m.used * TEN_TO[SIGNIFICANT_DIGITS - m.used_count];
    const std::int64_t k = std::clamp(exponent + m.point_place() - SIGNIFICANT_DIGITS, MIN_SCALE, MAX_SCALE);
    const ExtendedFloat v = scale_by_ten_power(extended_from_integer(filled), static_cast<int>(k));
    return std::bit_cast<double>(round_to_format(v, DOUBLE_FORMAT));
}

std::optional<std::int32_t> whole_value(const Mantissa& m, bool negative) {
    const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    if (m.all_digits > limit) return std::nullopt;
    const auto v = static_cast<std::int64_t>(m.all_digits);
    return static_cast<std::int32_t>(negative ? -v : v);
}

bool currency_fits(const Mantissa& m, bool negative) {
    const std::int64_t places = m.fraction_digits();
    if (places > CURRENCY_PLACES) return false;
    std::uint64_t units = m.all_digits;
    for (auto i = places; i < CURRENCY_PLACES; ++i) units = times_ten_plus(units, 0);
    return units <= (negative ? INT64_MAGNITUDE : INT64_MAGNITUDE - 1);
}

}  // namespace

bool begins_decimal(int c) {
    const int u = upper(c);
    return is_digit(c) || c == '+' || c == '-' || c == '.' || u == 'E' || u == 'D';
}

NumberRead read_decimal(std::string_view text, std::size_t pos) {
    Reader r(text, pos);
    const bool negative = read_sign(r);
    const Mantissa m = read_mantissa(r);
    const Exponent e = read_exponent(r);

    NumberRead out;
    out.end = r.end();
    FieldValue& f = out.field;
    f.whole = m.digits > 0 && !m.point && !e.letter;
    if (f.whole) f.int_value = whole_value(m, negative);
    f.currency_exact = !e.letter && currency_fits(m, negative);
    // A too-large value has no meaning; it is kept as the infinity.
    const double size = magnitude(m, e.value);
    f.too_large = std::isinf(size);
    f.value = negative && size != 0.0 ? -size : size;
    return out;
}

}  // namespace zarvell
