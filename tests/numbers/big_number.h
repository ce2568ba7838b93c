/*
 * Holds a value as 32-bit limbs, least significant first, and builds a new value in each
 * operation. The arithmetic goes limb by limb with a carry or borrow and trims zero limbs off the
 * top at the end, so zero has no limbs and each value has one form. Comparison relies on that
 * form.
 */
#pragma once
// An unsigned big integer for exact checks in tests: only what they need,
// written plainly so that it is easy to trust.
#include <algorithm>
#include <compare>
#include <cstdint>
#include <vector>

namespace zarvell::test_math {

class BigNumber {
public:
    static BigNumber of(std::uint64_t v) {
        BigNumber b;
        b.limb_ = {static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(v >> 32)};
        b.trim();
        return b;
    }
    static BigNumber power_of_two(int n) { return of(1).shifted(n); }
    static BigNumber power_of_ten(int n) {
        BigNumber b = of(1);
        for (int i = 0; i < n; ++i) b = b.times(10);
        return b;
    }

    // n must not be negative. Whole limbs of zeros go in first, then the remaining bits are
    // shifted: 1 shifted by 33 gives one zero limb and then 1 << 1, so {0, 2}.
    BigNumber shifted(int n) const {
        BigNumber b;
        b.limb_.assign(static_cast<std::size_t>(n / 32), 0);
        std::uint32_t carry = 0;
        const int bits = n % 32;
        for (std::uint32_t l : limb_) {
            b.limb_.push_back(bits == 0 ? l : (l << bits) | carry);
            // Shifting a 32-bit limb by 32 is undefined, so a whole-limb shift is kept apart and
            // carries nothing.
            carry = bits == 0 ? 0 : l >> (32 - bits);
        }
        b.limb_.push_back(carry);
        b.trim();
        return b;
    }
    BigNumber times(std::uint32_t f) const {
        BigNumber b;
        std::uint64_t carry = 0;
        for (std::uint32_t l : limb_) {
            // This cannot overflow: the largest case, (2^32 - 1) * (2^32 - 1) + (2^32 - 1), is
            // 2^64 - 2^32.
            const std::uint64_t t = std::uint64_t{l} * f + carry;
            b.limb_.push_back(static_cast<std::uint32_t>(t));
            carry = t >> 32;
        }
        b.limb_.push_back(static_cast<std::uint32_t>(carry));
        b.trim();
        return b;
    }
    friend BigNumber operator+(const BigNumber& a, const BigNumber& b) {
        BigNumber r;
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < std::max(a.limb_.size(), b.limb_.size()); ++i) {
            const std::uint64_t t = std::uint64_t{a.at(i)} + b.at(i) + carry;
            r.limb_.push_back(static_cast<std::uint32_t>(t));
            carry = t >> 32;
        }
        r.limb_.push_back(static_cast<std::uint32_t>(carry));
        r.trim();
        return r;
    }
    // a - b for a >= b.
    friend BigNumber operator-(const BigNumber& a, const BigNumber& b) {
        BigNumber r;
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < a.limb_.size(); ++i) {
            std::int64_t t = std::int64_t{a.at(i)} - b.at(i) - borrow;
            borrow = t < 0 ? 1 : 0;
            // A negative result borrows 2^32 from the next limb: {0, 1} - {1} gives 2^32 - 1, then
            // 1 - 0 - 1 = 0, which trim drops.
            if (t < 0) t += std::int64_t{1} << 32;
            r.limb_.push_back(static_cast<std::uint32_t>(t));
        }
        r.trim();
        return r;
    }
    friend std::strong_ordering operator<=>(const BigNumber& a, const BigNumber& b) {
        // More limbs means a larger value only because the top limb is not zero.
        if (a.limb_.size() != b.limb_.size()) return a.limb_.size() <=> b.limb_.size();
        for (std::size_t i = a.limb_.size(); i-- > 0;) {
            if (a.limb_[i] != b.limb_[i]) return a.limb_[i] <=> b.limb_[i];
        }
        return std::strong_ordering::equal;
    }
    friend bool operator==(const BigNumber& a, const BigNumber& b) { return (a <=> b) == 0; }

private:
    // Reads as zero past the end, so the shorter operand of a sum or difference needs no padding.
    std::uint32_t at(std::size_t i) const { return i < limb_.size() ? limb_[i] : 0; }
    void trim() {
        while (!limb_.empty() && limb_.back() == 0) limb_.pop_back();
    }
    std::vector<std::uint32_t> limb_;
};

}  // namespace zarvell::test_math
