/*
 * Turns a Single into text in stages: single_text settles infinities, NaNs and zero itself, then
 * sends the magnitude bits through exact_decimal, round_half_up_to_seven and lay_out. An
 * ExactDecimal carries the digits and the place of the point between them, and BigDecimal does the
 * exact arithmetic. The later stages rely on a non-zero value.
 */
#pragma once
// A slow, obviously exact reference for the text of a Single: it writes out the
// full decimal expansion of the value as a digit string and rounds and lays out
// that string by hand. It shares nothing with the product's binary method.

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace zarvell::oracle {

// A natural number in base 10^9, least significant limb first.
class BigDecimal {
public:
    explicit BigDecimal(std::uint32_t value) {
        limbs_.push_back(value % BASE);
        if (value >= BASE) limbs_.push_back(value / BASE);
    }

    void multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (auto& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product % BASE);
            carry = product / BASE;
        }
        // The carry can be as large as factor - 1, which may exceed 10^9 and need two limbs.
        while (carry != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(carry % BASE));
            carry /= BASE;
        }
    }

    void multiply_by_power(std::uint32_t base, int power) {
        std::uint32_t chunk = 1;
        for (int i = 0; i < power; ++i) {
            // Flushes before chunk would overflow. Thirteen fives fit in 32 bits, so 5^149 takes
            // 12 passes over the limbs and not 149.
            if (chunk > UINT32_MAX / base) {
                multiply(chunk);
                chunk = 1;
            }
            chunk *= base;
        }
        multiply(chunk);
    }

    std::string digits() const {
        std::string text = std::to_string(limbs_.back());
        // Lower limbs need their leading zeros: limbs 5 and 1 mean 1000000005, not 15.
        for (auto it = limbs_.rbegin() + 1; it != limbs_.rend(); ++it) {
            const std::string part = std::to_string(*it);
            text += std::string(9 - part.size(), '0') + part;
        }
        return text;
    }

private:
    static constexpr std::uint32_t BASE = 1'000'000'000;
    std::vector<std::uint32_t> limbs_;
};

// value = 0.digits * 10^point, digits without leading zeros.
struct ExactDecimal {
    std::string digits;
    int point;
};

inline ExactDecimal exact_decimal(std::uint32_t magnitude_bits) {
    const int biased = static_cast<int>(magnitude_bits >> 23);
    std::uint32_t mantissa = magnitude_bits & 0x7FFFFF;
    int two_power = -149;
    if (biased != 0) {
        mantissa |= 0x800000;
        // 150 is the exponent bias 127 plus the 23 fraction bits, as the mantissa is taken as a
        // whole number.
        two_power = biased - 150;
    }
    BigDecimal n(mantissa);
    if (two_power >= 0) {
        n.multiply_by_power(2, two_power);
        const std::string d = n.digits();
        return {d, static_cast<int>(d.size())};
    }
    // m / 2^b = m * 5^b / 10^b
    n.multiply_by_power(5, -two_power);
    const std::string d = n.digits();
    // For 0.5 the product is 2^23 * 5^24, a 5 and 23 zeros; 24 digits less 24 puts the point at 0.
    return {d, static_cast<int>(d.size()) + two_power};
}

// Rounds the digit string to seven places, halves away from zero.
inline ExactDecimal round_half_up_to_seven(ExactDecimal x) {
    std::string kept = x.digits.substr(0, 7);
    kept.resize(7, '0');
    // The digits are exact, so the eighth alone decides: 5 or more means at least half.
    const bool up = x.digits.size() > 7 && x.digits[7] >= '5';
    if (up) {
        int i = 6;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') kept[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) {
            // All seven digits were nines: 9999999.5 becomes 0.1 * 10^8, one place longer.
            kept = "1000000";
            ++x.point;
        } else {
            ++kept[static_cast<std::size_t>(i)];
        }
    }
    while (kept.back() == '0') kept.pop_back();
    return {kept, x.point};
}

inline std::string lay_out(const ExactDecimal& r) {
    const std::string& d = r.digits;
    const int n = static_cast<int>(d.size());
    const int before_point = r.point;
    const int places_after = n - before_point;
    // .0000001 has seven places and stays plain; .00000012 would need eight and becomes 1.2E-07.
    if (before_point <= 7 && places_after <= 7) {
        if (before_point >= n) return d + std::string(static_cast<std::size_t>(before_point - n), '0');
        if (before_point > 0) return d.substr(0, static_cast<std::size_t>(before_point)) + "." + d.substr(static_cast<std::size_t>(before_point));
        return "." + std::string(static_cast<std::size_t>(-before_point), '0') + d;
    }
    const int exponent = before_point - 1;
    std::string text = d.substr(0, 1);
    if (n > 1) text += "." + d.substr(1);
    text += exponent < 0 ? "E-" : "E+";
    const std::string magnitude = std::to_string(std::abs(exponent));
    return text + (magnitude.size() < 2 ? "0" : "") + magnitude;
}

inline std::string single_text(float x) {
    const std::string sign = std::signbit(x) ? "-" : " ";
    const auto bits = std::bit_cast<std::uint32_t>(x);
    if (std::isinf(x)) return sign + "1.#INF";
    // This one pattern must be caught before the general NaN test, which would call it 1.#QNAN.
    if (bits == 0xFFC00000u) return "-1.#IND";
    if (std::isnan(x)) return sign + "1.#QNAN";
    if (x == 0.0f) return " 0";
    // The sign bit is masked off because exact_decimal would read it as part of the exponent.
    return sign + lay_out(round_half_up_to_seven(exact_decimal(bits & 0x7FFFFFFFu)));
}

}  // namespace zarvell::oracle
