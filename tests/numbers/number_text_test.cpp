/*
 * Checks format_single, which turns a Single into text, in two ways: against a fixed table of
 * values and expected strings, and against the slow reference oracle::single_text over large sets
 * of bit patterns. The table also runs through the reference, which ties both to the same
 * expectations. The sweeps take their patterns from random bits, powers of ten, the ends of the
 * range and exact ties, and pass them to a CrossCheck, whose miss count must still be zero when
 * the test ends.
 */
#include "numbers/number_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <string>

#include "numbers/single_text_oracle.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZARVELL_SLOW_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Nested, because a compiler without __has_feature could not parse the call in the same condition,
// even behind a defined check.
#define ZARVELL_SLOW_BUILD 1
#endif
#endif

namespace zarvell {
namespace {

#ifdef ZARVELL_SLOW_BUILD
// Shrinks the sweeps: 4,000,000 random patterns become 250,000, and a radius of 4096 becomes 256.
constexpr int SPEED_DIVISOR = 16;
#else
constexpr int SPEED_DIVISOR = 1;
#endif

float from_bits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

struct Example {
    float value;
    const char* text;
};

// The worked examples of the number text, and the edges around them.
const Example EXAMPLES[] = {
    {5000.0f, " 5000"},
    {4990.0f, " 4990"},
    {104999.0f, " 104999"},
    {0.0f, " 0"},
    {-0.0f, " 0"},
    {7.0f, " 7"},
    {99.0f, " 99"},
    {4999.5f, " 4999.5"},
    {0.5f, " .5"},
    {-0.5f, "-.5"},
    {1.0f / 3.0f, " .3333333"},
    {2.0f / 3.0f, " .6666667"},
    {0.05f, " .05"},
    {123456.75f, " 123456.8"},
    {1234567.0f, " 1234567"},
    {1234566.5f, " 1234567"},
    {9999999.0f, " 9999999"},
    {10000000.0f, " 1E+07"},
    {12345665.0f, " 1.234567E+07"},
    {16777216.0f, " 1.677722E+07"},
    {99999997952.0f, " 1E+11"},
    {-10000000000.0f, "-1E+10"},
    {1e30f, " 1E+30"},
    {0.0000001f, " .0000001"},
    {0.00000012f, " 1.2E-07"},
    {0.00000015f, " 1.5E-07"},
    {0.01234567f, " 1.234567E-02"},
    {std::numeric_limits<float>::max(), " 3.402823E+38"},
    {-std::numeric_limits<float>::max(), "-3.402823E+38"},
    {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
    {std::numeric_limits<float>::min(), " 1.175494E-38"},
    {-5000.0f, "-5000"},
    {1.0f, " 1"},
    {100000.0f, " 100000"},
    {std::numeric_limits<float>::infinity(), " 1.#INF"},
    {-std::numeric_limits<float>::infinity(), "-1.#INF"},
    {from_bits(0xFFC00000), "-1.#IND"},
    {from_bits(0x7FC00000), " 1.#QNAN"},
    {from_bits(0xFFC00001), "-1.#QNAN"},
    {from_bits(0x7FFFFFFF), " 1.#QNAN"},
    {from_bits(0x7F800001), " 1.#QNAN"},  // signalling: shown as a quiet NaN
    {from_bits(0xFF800001), "-1.#QNAN"},
};

TEST(FormatSingle, WorkedExamplesAndEdges) {
    for (const Example& e : EXAMPLES) {
        EXPECT_EQ(format_single(e.value), e.text) << "bits " << std::hex << std::bit_cast<std::uint32_t>(e.value);
    }
}

// The reference must read the rules the same way, or the cross-checks below prove nothing.
TEST(FormatSingle, ReferenceAgreesWithWorkedExamples) {
    for (const Example& e : EXAMPLES) {
        EXPECT_EQ(oracle::single_text(e.value), e.text) << "bits " << std::hex << std::bit_cast<std::uint32_t>(e.value);
    }
}

// Compares every pattern the source yields with the reference; reports the first few misses.
class CrossCheck {
public:
    void check(std::uint32_t bits) {
        const float x = from_bits(bits);
        const std::string got = format_single(x);
        const std::string want = oracle::single_text(x);
        // The count rises only on a mismatch, since && skips it otherwise, and it goes on past ten
        // while the messages stop. The closing check on misses() therefore shows the full total.
        if (got != want && ++misses_ <= 10) {
            ADD_FAILURE() << "bits 0x" << std::hex << bits << ": got \"" << got << "\", want \"" << want << "\"";
        }
    }
    void check_neighbours(float centre, std::uint32_t radius) {
        const auto bits = std::bit_cast<std::uint32_t>(centre);
        // Unsigned wraparound is expected, so the loop ends on != and not on <. The centre 1e-45
        // has bits 1: with radius 4096 the walk starts at 0xFFFFF001, runs through negative NaN
        // patterns, passes 0 and ends at 4097.
        for (std::uint32_t b = bits - radius; b != bits + radius + 1; ++b) check(b);
    }
    int misses() const { return misses_; }

private:
    int misses_ = 0;
};

TEST(FormatSingle, MatchesReferenceOnRandomPatterns) {
    std::mt19937 rng(20240611);
    // Without bounds this spans the full 32-bit range, so NaNs, infinities and both signs can turn
    // up.
    std::uniform_int_distribution<std::uint32_t> any_bits;
    std::uniform_int_distribution<int> whole(-200000, 200000);
    std::uniform_int_distribution<int> fraction_bits(0, 12);
    CrossCheck c;
    const int count = 4'000'000 / SPEED_DIVISOR;
    for (int i = 0; i < count; ++i) {
        c.check(any_bits(rng));
        if (i % 4 == 0) {
            // game-like values: whole numbers and short binary fractions, where halves occur
            const float v = std::ldexp(static_cast<float>(whole(rng)), -fraction_bits(rng));
            c.check(std::bit_cast<std::uint32_t>(v));
        }
    }
    EXPECT_EQ(c.misses(), 0);
}

// Every Single near each power of ten and near each point where seven nines carry over.
TEST(FormatSingle, MatchesReferenceNearDecadeBoundaries) {
    CrossCheck c;
    const std::uint32_t radius = 4096 / SPEED_DIVISOR;
    for (int exponent = -45; exponent <= 38; ++exponent) {
        for (const char* mantissa : {"1", "9.9999995"}) {
            const std::string text = std::string(mantissa) + "e" + std::to_string(exponent);
            const float centre = std::strtof(text.c_str(), nullptr);
            // 9.9999995e38 is beyond the Single range, so strtof gives infinity and the centre is
            // dropped here.
            if (centre > 0.0f && centre < std::numeric_limits<float>::max()) c.check_neighbours(centre, radius);
        }
    }
    c.check_neighbours(std::numeric_limits<float>::max(), 0);
    EXPECT_EQ(c.misses(), 0);
}

TEST(FormatSingle, MatchesReferenceOnSmallSubnormalsAndLargestValues) {
    CrossCheck c;
    const std::uint32_t span = 65536 / SPEED_DIVISOR;
    for (std::uint32_t b = 1; b <= span; ++b) c.check(b);
    // The top bit makes these negative, so the largest magnitudes are checked with a minus sign.
    for (std::uint32_t b = 0x7F7FFFFF - span; b <= 0x7F7FFFFF; ++b) c.check(b | 0x80000000);
    EXPECT_EQ(c.misses(), 0);
}

// Singles whose exact value has eight significant digits ending in 5: the ties. Those are
// M / 2^j with M odd and M * 5^j an eight-digit number, and the eight-digit whole numbers.
TEST(FormatSingle, MatchesReferenceOnExactHalves) {
    CrossCheck c;
    const std::uint32_t per_power = 40000 / SPEED_DIVISOR;
    // Below 2^24 a whole number is exact in a Single, so the final 5 survives the cast: 12345665
    // is a true tie and gives 1.234567E+07.
    for (std::uint32_t m = 10000005; m < (1u << 24); m += 10) c.check(std::bit_cast<std::uint32_t>(static_cast<float>(m)));
    std::uint64_t five_power = 1;
    // Eleven is the last useful power: 5^11 is 48828125, so 1 / 2^11 still has eight digits, while
    // 5^12 already has nine.
    for (int j = 1; j <= 11; ++j) {
        five_power *= 5;
        const std::uint64_t low = (10'000'000 + five_power - 1) / five_power;
        const std::uint64_t high = std::min<std::uint64_t>(100'000'000 / five_power, (1u << 24) - 1);
        // An even step keeps m odd from low | 1 onwards, so m * 5^j ends in 5. With j = 1, m =
        // 2469133 stands for 1234566.5, whose digits are 12345665.
        const std::uint64_t step = 2 * std::max<std::uint64_t>(1, (high - low) / (2 * per_power));
        for (std::uint64_t m = low | 1; m <= high; m += step) {
            c.check(std::bit_cast<std::uint32_t>(std::ldexp(static_cast<float>(m), -j)));
        }
    }
    EXPECT_EQ(c.misses(), 0);
}

}  // namespace
}  // namespace zarvell
