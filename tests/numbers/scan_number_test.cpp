#include "numbers/scan_number.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "numbers/decimal_scale.h"
#include "numbers/ten_powers.h"
#include "runtime/message_table.h"
#include "runtime/run_time_error.h"

namespace zarvell {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int ROUNDS = 100'000;
#else
constexpr int ROUNDS = 1'000'000;
#endif

// A stored Single, by its bits.
std::string single(float f) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "Single %08x (%.9g)", std::bit_cast<std::uint32_t>(f), static_cast<double>(f));
    return buf;
}

std::string error_text(const RunTimeError& e) { return std::string(error_message(e.number())); }

// What a line typed for one Single gives: the stored value, or the refusal.
// A conversion error comes before the look at what follows the field.
std::string outcome(std::string_view typed) {
    try {
        const ScanResult r = scan_number(typed, 0);
        const float stored = store_single(r.field);
        if (r.next_char != -1) return "Redo from start";
        return single(stored);
    } catch (const RunTimeError& e) {
        return error_text(e);
    }
}

// What storing a field in a Single gives.
std::string outcome_of(const FieldValue& f) {
    try {
        return single(store_single(f));
    } catch (const RunTimeError& e) {
        return error_text(e);
    }
}

struct Typed {
    const char* text;
    std::string result;
};

const std::string REDO = "Redo from start";
const std::string OVERFLOW_ERROR = "Overflow";
const std::string MISMATCH = "Type mismatch";

TEST(ScanNumber, EveryTypedLineOfTheTable) {
    const float largest = std::numeric_limits<float>::max();
    const float smallest = std::numeric_limits<float>::denorm_min();
    const Typed table[] = {
        {"12", single(12)}, {" 12 ", single(12)}, {"00012", single(12)},
        {"", single(0)}, {"   ", single(0)},
        {"1 000", single(1000)}, {"1 2 3", single(123)},
        {"-5", single(-5)}, {"- 5", single(-5)}, {"+ 5", single(5)},
        {"1.5", single(1.5)}, {".5", single(0.5)}, {"5.", single(5)}, {"-.5e1", single(-5)},
        {"1e3", single(1000)}, {"1E3", single(1000)}, {"1d3", single(1000)}, {"1D3", single(1000)},
        {"1e+3", single(1000)},
        {"1e", single(1)}, {"12e", single(12)}, {"1e+", single(1)}, {"12 e 3", single(12000)},
        {".", single(0)}, {"..", single(0)}, {"-", single(0)}, {"+", single(0)}, {"e5", single(0)},
        {"%", single(0)},
        {"0.1", single(0.1f)}, {"1e-2", single(0.01f)},
        {"16777217", single(16777216)},
        {"123456789012345678901234", single(1.2345678901234568E+23f)},
        {"3.4028235e38", single(largest)},
        {"3.4028236e38", OVERFLOW_ERROR}, {"1e39", OVERFLOW_ERROR}, {"-1e39", OVERFLOW_ERROR}, {"1e309", OVERFLOW_ERROR},
        {"1e-45", single(smallest)},
        {"1e-46", single(0)}, {"1e-400", single(0)},
        {"&H1F", single(31)}, {"&h1f", single(31)}, {"&O17", single(15)}, {"&17", single(15)},
        {"&o777", single(511)},
        {"&HFFFF", single(-1)}, {"&H8000", single(-32768)}, {"&H10000", single(65536)},
        {"&HFFFFFFFF", single(-1)}, {"&H80000000", single(-2147483648.0f)}, {"&H-5", single(-5)},
        {"&H", single(0)}, {"&", single(0)},
        {"12%", single(12)}, {"12&", single(12)}, {"12!", single(12)}, {"12#", single(12)},
        {"12@", single(12)}, {"12 %", single(12)},
        {"-32768%", single(-32768)}, {"32767%", single(32767)}, {"&HFFFF%", single(-1)},
        {"2147483647&", single(2147483648.0f)},
        {"1.2345@", single(1.2345f)}, {".5@", single(0.5)},
        {"32768%", MISMATCH}, {"1.5%", MISMATCH}, {"12.0%", MISMATCH}, {"1e2%", MISMATCH},
        {"-%", MISMATCH}, {"1.5&", MISMATCH}, {"2147483648&", MISMATCH}, {"&HFFFFFFFF&", MISMATCH},
        {"1.23450@", MISMATCH}, {"1e2@", MISMATCH}, {"&H10@", MISMATCH},
        {"-&H5", MISMATCH},
        {"abc", REDO}, {"12abc", REDO}, {"1,2", REDO}, {"5,", REDO}, {"12 ,", REDO}, {"--5", REDO},
        {"5.5.5", REDO}, {"1-", REDO}, {"1+1", REDO}, {"\"5\"", REDO}, {"& H1F", REDO},
        {"&H 1F", REDO}, {"&O8", REDO}, {"&H1G", REDO},
        // The suffix is checked before the size.
        {"1e400%", MISMATCH},
    };
    for (const Typed& t : table) EXPECT_EQ(outcome(t.text), t.result) << "typed «" << t.text << "»";
}

TEST(ScanNumber, BlanksTabsAndLineFeedsStandAnywhereInADecimalNumber) {
    const Typed table[] = {
        {"\t-\n1 .\t5 e\n- 1 \t", single(-0.15f)},
        {"1\t2 %", single(12)},
        {"&H1F %", REDO},  // no blanks inside a hexadecimal number, not even before its suffix
        {"&H1F ", single(31)},
        // Blanks before the "&" are skipped, and still none inside behind it.
        {" &H1F %", REDO}, {"\t\n &O17 %", REDO}, {" &H1F", single(31)}, {" \t&O17", single(15)},
        {"& 17", REDO},
    };
    for (const Typed& t : table) EXPECT_EQ(outcome(t.text), t.result) << "typed «" << t.text << "»";
}

struct Facts {
    std::string text;
    double value;
    bool whole;
    std::optional<std::int32_t> int_value;
    bool currency_exact;
    bool too_large = false;
};

constexpr double TWO_62 = 4611686018427387904.0;

std::vector<Facts> fact_cases() {
    const std::string zeros(40000, '0');
    return {
        {"12", 12, true, 12, true},
        {"-0", 0, true, 0, true},
        {"-2147483648", -2147483648.0, true, -2147483647 - 1, true},
        {"2147483648", 2147483648.0, true, std::nullopt, true},
        {"10000000000000000000001", 1e22, true, std::nullopt, false},
        {"0.000", 0, false, std::nullopt, true},
        {"1.2500", 1.25, false, std::nullopt, true},
        {"1.25000", 1.25, false, std::nullopt, false},
        {"1e0", 1, false, std::nullopt, false},
        {"e5", 0, false, std::nullopt, false},
        {"-", 0, false, std::nullopt, true},
        // Ten-thousandths up to 2^63 - 1, or 2^63 below zero.
        {"922337203685477.5807", 922337203685477.5807, false, std::nullopt, true},
        {"922337203685477.5808", 922337203685477.5808, false, std::nullopt, false},
        {"-922337203685477.5808", -922337203685477.5808, false, std::nullopt, true},
        {"-922337203685477.5809", -922337203685477.5809, false, std::nullopt, false},
        // Digits past the nineteenth are dropped, not rounded: 2^62 + 512 is
        // half-way between two Doubles, so the tie goes to the even one.
        {"4611686018427388416.5", TWO_62, false, std::nullopt, false},
        {"4611686018427388416", TWO_62, true, std::nullopt, false},
        {"4611686018427388417", TWO_62 + 1024, true, std::nullopt, false},
        // Dropped digits still place the point.
        {"1000000000000000000000000", 1e24, true, std::nullopt, false},
        // Long runs of digits and saturated exponents.
        {"." + zeros + "1e32767", 0, false, std::nullopt, false},
        {"1" + zeros + "e-32767", std::numeric_limits<double>::infinity(), false, std::nullopt, false, true},
        {"1" + zeros.substr(0, 32780) + "e-99999", 1e13, false, std::nullopt, false},
        {"1e99999999999999999999", std::numeric_limits<double>::infinity(), false, std::nullopt, false, true},
        {"-1e99999999999999999999", -std::numeric_limits<double>::infinity(), false, std::nullopt, false, true},
        {"1e-99999999999999999999", 0, false, std::nullopt, false},
        {"1.7976931348623157e308", 1.7976931348623157e308, false, std::nullopt, false},
        {"2.4703282292062328e-324", 0x1p-1074, false, std::nullopt, false},
        {"2.4703282292062327e-324", 0, false, std::nullopt, false},
        // Hexadecimal and octal: int_value is the signed magnitude.
        {"&HFFFF", -1, true, 65535, false},
        {"&H80000000", -2147483648.0, true, std::nullopt, false},
        {"&H-80000000", -2147483648.0, true, -2147483647 - 1, false},
        {"&H-8000", -32768, true, -32768, false},
        {"&O37777777777", -1, true, std::nullopt, false},
        {"&H00000000000000FFFFFFFF", -1, true, std::nullopt, false},
        {"&H-", 0, true, 0, false},
        // Nothing that can begin a number.
        {"abc", 0, true, 0, true},
        {"!", 0, true, 0, true},
    };
}

TEST(ScanNumber, FactsOfTheField) {
    for (const Facts& c : fact_cases()) {
        SCOPED_TRACE("typed «" + c.text.substr(0, 40) + "»");
        const FieldValue f = scan_number(c.text, 0).field;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(f.value), std::bit_cast<std::uint64_t>(c.value))
            << f.value << " != " << c.value;
        EXPECT_EQ(f.whole, c.whole);
        EXPECT_EQ(f.int_value, c.int_value);
        EXPECT_EQ(f.currency_exact, c.currency_exact);
        EXPECT_EQ(f.too_large, c.too_large);
    }
}

// Hexadecimal or octal digits beyond 32 bits: reading stops behind the
// digit that overflows, and the field is too large, so it is refused with
// "Overflow" (or "Type mismatch" when a suffix asks for a whole number).
TEST(ScanNumber, RadixDigitsBeyond32BitsRefuseTheLine) {
    const ScanResult r = scan_number("&H123456789AB", 0);
    EXPECT_TRUE(r.field.too_large);
    EXPECT_FALSE(r.field.whole);
    EXPECT_FALSE(r.field.int_value);
    EXPECT_EQ(r.end, 11u);
    EXPECT_EQ(r.next_char, 'A');
    const Typed table[] = {
        {"&H100000000", OVERFLOW_ERROR}, {"&O40000000000", OVERFLOW_ERROR}, {"&H-100000000", OVERFLOW_ERROR},
        {"&H123456789AB", OVERFLOW_ERROR}, {"&H100000000%", MISMATCH}, {"&HFFFFFFFF0&", MISMATCH},
        {"&O37777777777", single(-1)},
    };
    for (const Typed& t : table) EXPECT_EQ(outcome(t.text), t.result) << "typed «" << t.text << "»";
}

// Spellings of the same digits and scale give the same bits: the point's
// place, leading zeros and dropped digits all count the same way.
TEST(ScanNumber, EquivalentSpellingsReadAlike) {
    const std::vector<std::vector<std::string>> groups = {
        {"0.05", "5e-2", ".0000005e5", "00.050", "500e-4", "5000000000000000000000e-23", "0.5d-1"},
        {"123.456", "123456e-3", "0.000123456e6", "1234560000000000000000000e-22", "123456000000000000000.1e-18"},
        {"-7e-300", "-.00007e-295", "- 0 0 7 e - 3 0 0"},
    };
    for (const auto& group : groups) {
        const double first = scan_number(group[0], 0).field.value;
        for (const std::string& text : group) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(scan_number(text, 0).field.value), std::bit_cast<std::uint64_t>(first))
                << "typed «" << text << "» against «" << group[0] << "»";
        }
    }
}

struct Ending {
    const char* text;
    std::size_t pos;
    std::size_t end;
    int next_char;
    std::size_t next_pos;
};

TEST(ScanNumber, EndOfTheFieldAndTheCharacterAfterIt) {
    const Ending cases[] = {
        {"12 %  ,3", 0, 4, ',', 6},
        {"12  ", 0, 2, -1, 4},
        {"1,2", 2, 3, -1, 3},       // a field further on in the line
        {"&H1F %", 0, 4, '%', 5},
        {"  &H1F %", 0, 6, '%', 7},
        {"  x", 0, 2, 'x', 2},      // nothing read
        {"  !x", 0, 3, 'x', 3},     // only a suffix
        {"5.5.5", 0, 3, '.', 3},
        {"..5", 0, 2, '5', 2},      // a second point is read while no digit is
        {"1e--5", 0, 3, '-', 3},
        {"\xe9", 0, 0, 0xe9, 0},    // characters above 127 are not the end
    };
    for (const Ending& c : cases) {
        SCOPED_TRACE(std::string("typed «") + c.text + "»");
        const ScanResult r = scan_number(c.text, c.pos);
        EXPECT_EQ(r.end, c.end);
        EXPECT_EQ(r.next_char, c.next_char);
        EXPECT_EQ(r.next_pos, c.next_pos);
    }
}

#if defined(__x86_64__)

// A decimal number in parts, so that the test knows its digits and scale
// without reading the text.
struct DecimalParts {
    bool negative = false;
    std::string whole_digits;
    std::string fraction_digits;
    bool point = false;
    char letter = 0;  // 0: no exponent
    int exponent = 0;

    std::string text() const {
        std::string t = negative ? "-" : "";
        t += whole_digits;
        if (point) t += "." + fraction_digits;
        if (letter != 0) t += letter + std::to_string(exponent);
        return t;
    }
};

// The same steps on the x87's 80-bit numbers, whose significand has 64 bits
// and whose multiplication rounds to nearest even: m, then the same
// constants in the same order, then the conversion to a Double.
long double x87_steps(std::uint64_t m, int k) {
    long double v = static_cast<long double>(m);
    int rest = k < 0 ? -k : k;
    for (int place = 1; rest != 0; rest /= 8, place *= 8) {
        if (rest % 8 == 0) continue;
        const ExtendedFloat c = ten_power_constant((k < 0 ? -1 : 1) * (rest % 8) * place);
        v *= std::ldexp(static_cast<long double>(c.significand), c.exponent);
    }
    return v;
}

// The first 19 significant digits, as the reader keeps them, and the scale
// that makes them the number: used * 10^scale.
struct Significant {
    std::uint64_t used;
    int count;
    long long scale;
};

std::optional<Significant> significant(const DecimalParts& d) {
    const std::string digits = d.whole_digits + d.fraction_digits;
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return std::nullopt;
    const std::string used = digits.substr(first, 19);
    // Significant digits before the point, or minus the zeros after it.
    const long long place = static_cast<long long>(d.whole_digits.size()) - static_cast<long long>(first);
    const auto count = static_cast<int>(used.size());
    return Significant{std::stoull(used), count, d.exponent + place - count};
}

// What the Double should be, from the parts: the first 19 significant digits
// filled up with zeros, and the scale from the place of the point.
double expected_value(const DecimalParts& d) {
    const std::optional<Significant> s = significant(d);
    if (!s) return 0.0;
    std::uint64_t m = s->used;
    for (int i = s->count; i < 19; ++i) m *= 10;
    const long long k = std::clamp<long long>(s->scale + s->count - 19, -346, 314);
    const auto v = static_cast<double>(x87_steps(m, static_cast<int>(k)));
    return d.negative ? -v : v;
}

std::string random_digits(std::mt19937_64& rng, std::size_t n) {
    std::string s(n, '0');
    const int zero_odds = static_cast<int>(rng() % 4);  // some strings are mostly zeros
    for (char& c : s) {
        if (static_cast<int>(rng() % 4) >= zero_odds) c = static_cast<char>('0' + rng() % 10);
    }
    return s;
}

DecimalParts random_digit_string(std::mt19937_64& rng) {
    DecimalParts d;
    d.whole_digits = random_digits(rng, rng() % 26);
    d.fraction_digits = random_digits(rng, rng() % 26);
    if (d.whole_digits.empty() && d.fraction_digits.empty()) d.whole_digits = "7";
    d.point = !d.fraction_digits.empty() || rng() % 2 == 0;
    if (rng() % 5 != 0) {
        d.letter = "EeDd"[rng() % 4];
        d.exponent = static_cast<int>(rng() % 740) - 380;
    }
    return d;
}

// Near the midpoint between two Doubles, in 15 to 25 digits.
DecimalParts near_double_midpoint(std::mt19937_64& rng) {
    const std::uint64_t bits = rng() % 0x7FEFFFFFFFFFFFFFu;
    const double low = std::bit_cast<double>(bits), high = std::bit_cast<double>(bits + 1);
    const long double mid = (static_cast<long double>(low) + static_cast<long double>(high)) / 2;
    char buf[64];
    const int digits = 15 + static_cast<int>(rng() % 11);
    std::snprintf(buf, sizeof buf, "%.*Le", digits - 1, mid);
    const std::string t = buf;  // d.ddde+x
    DecimalParts d;
    d.whole_digits = t.substr(0, 1);
    d.point = true;
    d.fraction_digits = t.substr(2, t.find('e') - 2);
    d.letter = 'e';
    d.exponent = std::stoi(t.substr(t.find('e') + 1));
    return d;
}

// A 19-digit integer that lies exactly half-way between two Doubles, or one
// step beside that: the final rounding gets the tie itself.
DecimalParts integer_tie(std::mt19937_64& rng) {
    const std::uint64_t top = (std::uint64_t{1} << 52) | (rng() >> 12);
    const int shift = 6 + static_cast<int>(rng() % 5);
    const std::uint64_t offsets[] = {0, 1, ~std::uint64_t{0}};
    const std::uint64_t n = (((top << 1) | 1) << shift) + offsets[rng() % 3];
    DecimalParts d;
    d.whole_digits = std::to_string(n);
    return d;
}

// What is typed most: a few digits, a point perhaps, an exponent perhaps.
DecimalParts short_decimal(std::mt19937_64& rng) {
    DecimalParts d;
    d.whole_digits = random_digits(rng, rng() % 10);
    d.fraction_digits = random_digits(rng, rng() % 8);
    if (d.whole_digits.empty() && d.fraction_digits.empty()) d.whole_digits = "3";
    d.point = !d.fraction_digits.empty();
    if (rng() % 3 == 0) {
        d.letter = 'E';
        d.exponent = static_cast<int>(rng() % 81) - 40;
    }
    return d;
}

DecimalParts random_decimal(std::mt19937_64& rng) {
    DecimalParts d;
    switch (rng() % 6) {
        case 0: d = near_double_midpoint(rng); break;
        case 1: d = integer_tie(rng); break;
        case 2: d = short_decimal(rng); break;
        default: d = random_digit_string(rng); break;
    }
    d.negative = rng() % 2 == 0;
    return d;
}

TEST(ScanNumber, AgreesWithTheX87RunningTheSameSteps) {
    std::mt19937_64 rng(2024);
    int shortcut = 0;  // fields that the one-product shortcut reads
    for (int i = 0; i < ROUNDS; ++i) {
        const DecimalParts d = random_decimal(rng);
        const std::string text = d.text();
        const std::optional<Significant> s = significant(d);
        if (s && decimal_shortcut(s->used, s->scale)) ++shortcut;
        const FieldValue f = scan_number(text, 0).field;
        const double expected = expected_value(d);
        const bool too_large = std::isinf(expected);
        ASSERT_EQ(f.too_large, too_large) << "typed «" << text << "»";
        if (too_large) continue;
        // 0 is always +0.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(f.value), std::bit_cast<std::uint64_t>(expected == 0 ? 0.0 : expected))
            << "typed «" << text << "»: " << std::hexfloat << f.value << " != " << expected;
    }
    // Both ways of reading are checked, each on many fields.
    EXPECT_GT(shortcut, ROUNDS / 4);
    EXPECT_LT(shortcut, ROUNDS * 3 / 4);
}

#else

TEST(ScanNumber, AgreesWithTheX87RunningTheSameSteps) { GTEST_SKIP() << "needs the x87"; }

#endif

// Rounding a Double to a Single in integer code against the processor's own
// conversion, on values all over the Single range, on the midpoints between
// Singles, and at the overflow threshold 2^128 - 2^103.
TEST(StoreSingle, IsTheNearestSingleOrOverflow) {
    const double threshold = 0x1p128 - 0x1p103;
    const double edges[] = {threshold, -threshold, std::nextafter(threshold, 0.0), 0x1p-150,
                            std::nextafter(0x1p-150, 1.0), 0x1p-149, -0.0};
    for (double x : edges) {
        FieldValue f;
        f.value = x;
        EXPECT_EQ(outcome_of(f), std::fabs(x) >= threshold ? OVERFLOW_ERROR : single(static_cast<float>(x))) << x;
    }
    FieldValue too_large;
    too_large.too_large = true;
    EXPECT_EQ(outcome_of(too_large), OVERFLOW_ERROR);

    std::mt19937_64 rng(5);
    for (int i = 0; i < ROUNDS / 4; ++i) {
        double x;
        if (i % 2 == 0) {
            // Exponents from below the smallest subnormal Single to beyond 2^128.
            const std::uint64_t exponent = 1023 - 160 + rng() % 300;
            x = std::bit_cast<double>(exponent << 52 | (rng() & ((std::uint64_t{1} << 52) - 1)));
        } else {
            const float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng() % 0x7F800000u));
            x = (static_cast<double>(f) + static_cast<double>(std::nextafter(f, std::numeric_limits<float>::infinity()))) / 2;
        }
        if (i % 3 == 0) x = -x;
        FieldValue field;
        field.value = x;
        const std::string expected = std::fabs(x) >= threshold ? OVERFLOW_ERROR : single(static_cast<float>(x));
        ASSERT_EQ(outcome_of(field), expected) << std::hexfloat << x;
    }
}

}  // namespace
}  // namespace zarvell
