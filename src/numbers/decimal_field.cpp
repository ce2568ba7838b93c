#include "numbers/decimal_field.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

#include "numbers/decimal_scale.h"

namespace zarvell {
namespace {

constexpr int MAX_EXPONENT_VALUE = 32767;
// The point's place is limited to this: far beyond every scale that
// changes a result, and far from any overflow of the scale formed from it.
constexpr std::int64_t COUNT_LIMIT = std::int64_t{1} << 30;
constexpr std::uint64_t INT64_MAGNITUDE = std::uint64_t{1} << 63;
constexpr std::int64_t CURRENCY_PLACES = 4;

// The most digits (as one integer) that still fit the count of
// ten-thousandths, by the number of places after the point, for a positive
// and a negative number.
struct CurrencyLimits {
    std::array<std::uint64_t, CURRENCY_PLACES + 1> positive{};
    std::array<std::uint64_t, CURRENCY_PLACES + 1> negative{};
};

constexpr CurrencyLimits CURRENCY_LIMITS = [] {
    CurrencyLimits l;
    std::uint64_t scale = 1;
    for (std::int64_t places = CURRENCY_PLACES; places >= 0; --places, scale *= 10) {
        l.positive[static_cast<std::size_t>(places)] = (INT64_MAGNITUDE - 1) / scale;
        l.negative[static_cast<std::size_t>(places)] = INT64_MAGNITUDE / scale;
    }
    return l;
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

// Counts of digits cannot overflow: there are no more than characters.
struct Mantissa {
    std::int64_t digits = 0;
    bool point = false;
    std::int64_t digits_before_point = 0;
    std::int64_t leading_zeros = 0;  // before the first significant digit
    std::uint64_t used = 0;          // the first significant digits
    int used_count = 0;

    std::int64_t fraction_digits() const { return point ? digits - digits_before_point : 0; }
    // p: the significant digits before the point, or minus the zeros between
    // the point and the first significant digit.
    std::int64_t point_place() const {
        const std::int64_t before = point ? digits_before_point : digits;
        return std::clamp(before - leading_zeros, -COUNT_LIMIT, COUNT_LIMIT);
    }
    // Every digit as one integer, when it has no more than 19 significant
    // digits; beyond that it is at least 10^19, above every limit it is
    // checked against.
    std::optional<std::uint64_t> all_digits() const {
        if (digits - leading_zeros > SIGNIFICANT_DIGITS) return std::nullopt;
        return used;
    }
};

// Takes the point, unless one has been read already.
bool take_point(Reader& r, int c, Mantissa& m) {
    if (c != '.' || m.point) return false;
    r.take();
    m.point = true;
    m.digits_before_point = m.digits;
    return true;
}

Mantissa read_mantissa(Reader& r) {
    Mantissa m;
    int c = r.peek();
    // The zeros before the first significant digit, around the point.
    for (;; c = r.peek()) {
        if (c == '0') {
            r.take();
            ++m.digits;
            ++m.leading_zeros;
        } else if (!take_point(r, c, m)) {
            break;
        }
    }
    for (;; c = r.peek()) {
        const auto digit = static_cast<unsigned>(c - '0');
        if (digit <= 9) {
            r.take();
            ++m.digits;
            if (m.used_count < SIGNIFICANT_DIGITS) {
                m.used = m.used * 10 + digit;
                ++m.used_count;
            }
        } else if (!take_point(r, c, m)) {
            break;
        }
    }
    // A second point is taken only while no digit has been read.
    if (c == '.' && m.digits == 0) r.take();
    return m;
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

std::optional<std::int32_t> whole_value(const Mantissa& m, bool negative) {
    const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    const std::optional<std::uint64_t> all = m.all_digits();
    if (!all || *all > limit) return std::nullopt;
    const auto v = static_cast<std::int64_t>(*all);
    return static_cast<std::int32_t>(negative ? -v : v);
}

bool currency_fits(const Mantissa& m, bool negative) {
    const std::int64_t places = m.fraction_digits();
    const std::optional<std::uint64_t> all = m.all_digits();
    if (places > CURRENCY_PLACES || !all) return false;
    const auto at = static_cast<std::size_t>(places);
    return *all <= (negative ? CURRENCY_LIMITS.negative[at] : CURRENCY_LIMITS.positive[at]);
}

}  // namespace

std::size_t read_decimal(std::string_view text, std::size_t pos, FieldValue& f) {
    Reader r(text, pos);
    const bool negative = read_sign(r);
    const Mantissa m = read_mantissa(r);
    const Exponent e = read_exponent(r);

    f.whole = m.digits > 0 && !m.point && !e.letter;
    if (f.whole) f.int_value = whole_value(m, negative);
    f.currency_exact = !e.letter && currency_fits(m, negative);
    // The used digits times 10^scale; a too-large value has no meaning, it
    // is kept as the infinity.
    const double size = decimal_magnitude(m.used, m.used_count, e.value + m.point_place() - m.used_count);
    f.too_large = std::isinf(size);
    // The sign goes on without a branch on it; 0 stays +0.
    const auto size_bits = std::bit_cast<std::uint64_t>(size);
    f.value = std::bit_cast<double>(size_bits | static_cast<std::uint64_t>(negative && size_bits != 0) << 63);
    return r.end();
}

}  // namespace zarvell
