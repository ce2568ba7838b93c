#include "numbers/radix_field.h"

#include <cstdint>
#include <limits>

namespace zarvell {
namespace {

constexpr std::uint32_t MAGNITUDE_MAX = std::numeric_limits<std::uint32_t>::max();

// The value of c as a digit of the base, or -1.
int digit_value(int c, std::uint32_t base) {
    int d = -1;
    if (is_digit(c)) d = c - '0';
    const int u = upper(c);
    if (u >= 'A' && u <= 'F') d = u - 'A' + 10;
    return d >= 0 && static_cast<std::uint32_t>(d) < base ? d : -1;
}

std::uint32_t read_base(std::string_view text, std::size_t& pos) {
    const int c = upper(char_at(text, pos));
    if (c == 'H' || c == 'O') ++pos;
    return c == 'H' ? 16 : 8;
}

struct Magnitude {
    std::uint32_t value = 0;
    bool overflow = false;
};

// Reading stops behind the digit that makes the magnitude overflow.
Magnitude read_magnitude(std::string_view text, std::size_t& pos, std::uint32_t base) {
    Magnitude m;
    for (int d = digit_value(char_at(text, pos), base); d >= 0; d = digit_value(char_at(text, pos), base)) {
        ++pos;
        const auto digit = static_cast<std::uint32_t>(d);
        if (m.value > (MAGNITUDE_MAX - digit) / base) {
            m.overflow = true;
            return m;
        }
        m.value = m.value * base + digit;
    }
    return m;
}

// The 32-bit result reads as a 16-bit integer when its upper half is 0.
double radix_value(std::uint32_t bits) {
    if ((bits >> 16) == 0) return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
    return static_cast<std::int32_t>(bits);
}

std::optional<std::int32_t> signed_magnitude(std::uint32_t magnitude, bool negative) {
    const std::int64_t v = negative ? -std::int64_t{magnitude} : std::int64_t{magnitude};
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(v);
}

// Digits beyond 32 bits give no number: the field is marked too large, so
// that converting it fails with "Overflow" and the line is refused.
FieldValue overflowed() {
    FieldValue f;
    f.too_large = true;
    return f;
}

}  // namespace

std::size_t read_radix(std::string_view text, std::size_t pos, FieldValue& field) {
    ++pos;  // the "&"
    const std::uint32_t base = read_base(text, pos);
    const int sign = char_at(text, pos);
    if (sign == '+' || sign == '-') ++pos;
    const bool negative = sign == '-';
    const Magnitude m = read_magnitude(text, pos, base);

    if (m.overflow) {
        field = overflowed();
        return pos;
    }
    const std::uint32_t bits = negative ? 0u - m.value : m.value;
    field.value = radix_value(bits);
    field.whole = true;
    field.int_value = signed_magnitude(m.value, negative);
    return pos;
}

}  // namespace zarvell
