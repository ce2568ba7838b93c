// Reads a typed line field by field as number entry does, and stores each
// field in a Single. Checks what the reader says of itself, and compares a
// plain decimal's value with the C library's reading of the same digits.
// Longest input: 128 bytes.
#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "numbers/decimal_scale.h"
#include "numbers/scan_number.h"
#include "fuzz_check.h"
#include "runtime/run_time_error.h"

namespace {

using zarvell::fuzz::require;

constexpr int MAX_FIELDS = 16;
// 2^128 - 2^103: from here a Double rounds beyond the largest Single.
constexpr double SINGLE_LIMIT = 0x1.ffffffp127;
// 2^1024 - 2^970, the point half-way above the largest Double, with a margin
// for the reader's rounding on either side.
constexpr long double DOUBLE_LIMIT = 0x1.fffffffffffff8p1023L;
constexpr long double MARGIN = 1e-15L;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

void check_store(const zarvell::FieldValue& field) {
    bool overflow = false;
    float stored = 0;
    try {
        stored = zarvell::store_single(field);
    } catch (const zarvell::RunTimeError& e) {
        require(e.number() == zarvell::ErrorNumber::overflow, "storing a field raises only Overflow");
        overflow = true;
    }
    if (field.too_large) {
        require(overflow, "a field too large for a Double overflows");
        return;
    }
    require(!std::isnan(field.value), "a field's value is a number");
    require(overflow == (std::fabs(field.value) >= SINGLE_LIMIT), "Overflow exactly beyond the largest Single");
    if (!overflow)
        require(std::bit_cast<std::uint32_t>(stored) == std::bit_cast<std::uint32_t>(static_cast<float>(field.value)),
                "the Single is the Double rounded to nearest");
    if (field.int_value) require(field.whole, "only a whole number has an integer value");
}

// A decimal field as its parts, blanks taken out: sign, mantissa digits with
// at most one point, then an exponent with digits. Empty when it is anything
// else (a suffix, a second point, an exponent letter without digits).
struct PlainDecimal {
    std::string text;  // for strtold, "D" read as "E"
    bool digits = false;
    bool point = false;
    bool exponent = false;
};

bool parse_plain(std::string_view field, PlainDecimal& out) {
    std::string t;
    for (const char c : field)
        if (!is_blank(c)) t += c == 'd' || c == 'D' ? 'E' : c;
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    for (; i < t.size() && (std::isdigit(static_cast<unsigned char>(t[i])) || t[i] == '.'); ++i) {
        if (t[i] == '.') {
            if (out.point) return false;
            out.point = true;
        } else {
            out.digits = true;
        }
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        out.exponent = true;
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        const std::size_t first = i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
        if (i == first) return false;
    }
    out.text = t;
    return i == t.size();
}

bool within_one_step(double value, double reference) {
    return value == reference || value == std::nextafter(reference, INFINITY) ||
           value == std::nextafter(reference, -INFINITY);
}

// The significant digits of a plain decimal, worked out here apart from the
// reader: the first 19, and the scale that makes them the number.
struct Significant {
    std::uint64_t used = 0;
    int count = 0;
    long long scale = 0;
};

Significant significant_digits(const std::string& t) {
    Significant s;
    long long place = 0, exponent = 0;
    bool point = false;
    std::size_t i = t[0] == '+' || t[0] == '-' ? 1 : 0;
    for (; i < t.size() && t[i] != 'E' && t[i] != 'e'; ++i) {
        if (t[i] == '.') {
            point = true;
        } else if (s.count > 0 || t[i] != '0') {
            if (s.count < 19) s.used = s.used * 10 + static_cast<std::uint64_t>(t[i] - '0');
            s.count += s.count < 19 ? 1 : 0;
            if (!point) ++place;
        } else if (point) {
            --place;  // a zero between the point and the first significant digit
        }
    }
    if (i < t.size()) {
        const bool negative = t[i + 1] == '-';
        for (i += t[i + 1] == '+' || t[i + 1] == '-' ? 2 : 1; i < t.size(); ++i)
            exponent = std::min(exponent * 10 + (t[i] - '0'), 32767LL);
        if (negative) exponent = -exponent;
    }
    s.scale = exponent + place - s.count;
    return s;
}

// Whichever way the reader took, the value is that of the 64-bit steps.
void check_against_steps(const PlainDecimal& plain, const zarvell::FieldValue& field) {
    const Significant s = significant_digits(plain.text);
    const double steps = zarvell::decimal_by_steps(s.used, s.count, s.scale);
    require(std::bit_cast<std::uint64_t>(std::fabs(field.value)) == std::bit_cast<std::uint64_t>(steps),
            "the value is the steps' value");
}

void check_against_library(std::string_view field_text, const zarvell::FieldValue& field) {
    PlainDecimal plain;
    if (!parse_plain(field_text, plain)) return;
    require(field.whole == (plain.digits && !plain.point && !plain.exponent), "whole means digits alone");
    if (!plain.digits) {
        require(field.value == 0 && !std::signbit(field.value), "a mantissa without digits reads as +0");
        return;
    }
    check_against_steps(plain, field);
    // The reader works with a 64-bit significand, as long double does here.
    const long double reference = std::strtold(plain.text.c_str(), nullptr);
    const long double magnitude = std::fabs(reference);
    if (magnitude > DOUBLE_LIMIT * (1 + MARGIN)) require(field.too_large, "beyond the largest Double is too large");
    if (magnitude >= DOUBLE_LIMIT * (1 - MARGIN)) return;
    require(!field.too_large, "within the range of a Double is not too large");
    require(within_one_step(field.value, static_cast<double>(reference)), "the value is the number read, to a step");
    const std::size_t significant = plain.text.find_first_not_of("+-0");
    if (field.whole && (significant == std::string::npos || plain.text.size() - significant <= 15))
        require(field.value == static_cast<double>(reference), "a whole number of up to 15 digits is exact");
}

// The decimal number of a field that holds one, its suffix left out.
void check_decimal(std::string_view text, std::size_t pos, const zarvell::ScanResult& r) {
    std::size_t start = pos;
    while (start < r.end && is_blank(text[start])) ++start;
    // A field that begins with nothing a number begins with reads as 0.
    if (start == r.end || text[start] == '&') return;
    std::string_view number = text.substr(start, r.end - start);
    if (number.find_last_of("!#%&@") == number.size() - 1) number.remove_suffix(1);
    if (!number.empty()) check_against_library(number, r.field);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t pos = 0;
    for (int i = 0; i < MAX_FIELDS; ++i) {
        zarvell::ScanResult r;
        try {
            r = zarvell::scan_number(text, pos);
        } catch (const zarvell::RunTimeError& e) {
            require(e.number() == zarvell::ErrorNumber::type_mismatch,
                    "reading a field raises only Type mismatch");
            break;
        }
        require(pos <= r.end && r.end <= r.next_pos && r.next_pos <= size, "positions stay in the text, in order");
        require(r.next_char == (r.next_pos < size ? static_cast<std::uint8_t>(text[r.next_pos]) : -1),
                "the next character is the one at its place");
        check_store(r.field);
        check_decimal(text, pos, r);
        if (r.next_char != ',') break;
        pos = r.next_pos + 1;
    }
    return 0;
}
