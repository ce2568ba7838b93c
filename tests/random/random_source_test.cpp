/*
 * Pins down the random number generator bit by bit. A draw reads the clock as a float of seconds
 * since midnight, mixes that reading into the upper 16 bits of a 24-bit state, steps the state,
 * and scales state / 2^24 to a whole number from 0 to 99. The tests take these stages one at a
 * time through a fake clock and also compare them with draw_number, which does them all in one
 * call. Two tests are exhaustive, over all 2^24 states and all hundredths of a day.
 */
#include "random/random_source.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "fakes/fake_io.h"

namespace zarvell {
namespace {

using platform::TimeOfDay;

constexpr TimeOfDay WORKED_TIME{12, 34, 56, 78};

// The clock must be declared before the source, since members are initialised in that order and
// the source is built from it. Setting clock.time later changes what the source reads next.
struct Generator : ::testing::Test {
    fakes::FakeClock clock;
    RandomSource source{clock};

    float reading_at(TimeOfDay t) {
        clock.time = t;
        return source.read_clock();
    }
};

TEST_F(Generator, WorkedExampleFollowsEveryState) {
    struct Draw {
        std::uint32_t after_reseed, after_step;
        double value;
        float number;
    };
    const Draw draws[] = {
        {0x5EFF00, 0xC5A1C3, 0.7719995379, 77}, {0x5EFFC3, 0x426B7A, 0.2594524622, 25},
        {0x5EFF7A, 0x540855, 0.3282521367, 32}, {0x5EFF55, 0xDB34C4, 0.8562738895, 85},
        {0x5EFFC4, 0x45AF77, 0.2722086310, 27},
    };
    clock.time = WORKED_TIME;
    // A second generator draws the same numbers in one call each.
    fakes::FakeClock clock2;
    clock2.time = WORKED_TIME;
    RandomSource whole{clock2};
    for (const Draw& d : draws) {
        SCOPED_TRACE(d.number);
        const float t = source.read_clock();
        // The order matters: the reseed replaces the upper 16 bits and the step then works on the
        // result. For the first draw, 0x5EFF00 steps to 0xC5A1C3, which is 0.772 of 2^24 and gives
        // 77.
        source.reseed(t);
        EXPECT_EQ(source.state(), d.after_reseed);
        const float v = source.next_value();
        EXPECT_EQ(source.state(), d.after_step);
        EXPECT_EQ(v, static_cast<float>(d.after_step) / 16777216.0f);
        EXPECT_NEAR(v, d.value, 1e-10);
        EXPECT_EQ(whole.draw_number(), d.number);
        EXPECT_EQ(whole.state(), d.after_step);
    }
}

TEST_F(Generator, WorkedReadingHasTheExpectedBits) {
    const float t = reading_at(WORKED_TIME);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(t), 0x4730F0C8u);
    // The reseed XORs the top two 16-bit words of this double: 0x40E6 ^ 0x1E19 = 0x5EFF, the upper
    // part of the first state in the worked example.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(t)), 0x40E61E1900000000u);
}

TEST_F(Generator, FirstDrawAtMidnight) {
    clock.time = {0, 0, 0, 0};
    source.reseed(source.read_clock());
    EXPECT_EQ(source.state(), 0u);
    EXPECT_NEAR(source.next_value(), 0.1508600116, 1e-10);
    EXPECT_EQ(source.state(), 0x269EC3u);

    RandomSource fresh{clock};
    EXPECT_EQ(fresh.draw_number(), 15.0f);
}

// Floats near 45296 lie 1/256 s apart, and the last three bits of the float fall outside the two
// words that are mixed. Eight neighbouring floats, 1/32 s, therefore reseed alike: .78 to .81 read
// as 200/256 to 207/256 and share a mix, while .82 reads as 210/256 and starts the next.
TEST_F(Generator, ReadingsOfOneIntervalGiveOneReseed) {
    struct Case {
        int hundredths;
        std::uint32_t mix;
    };
    for (const Case c : {Case{77, 0x5EFE}, {78, 0x5EFF}, {79, 0x5EFF}, {80, 0x5EFF}, {81, 0x5EFF}, {82, 0x5EFC}}) {
        SCOPED_TRACE(c.hundredths);
        source.set_state(0xAB);
        source.reseed(reading_at({12, 34, 56, c.hundredths}));
        EXPECT_EQ(source.state(), (c.mix << 8) | 0xAB);
    }
}

// The lower half of the double, 0xDEADBEEF, plays no part: 0xFFF8 ^ 0x1234 = 0xEDCC gives state
// 0xEDCC56. The reseed with 0.0 then leaves 0x56, which shows that the old upper bits are replaced
// and not mixed in.
TEST_F(Generator, ReseedTakesAnyBitPatternUnchanged) {
    source.set_state(0x123456);
    source.reseed(std::bit_cast<double>(std::uint64_t{0xFFF8'1234'DEAD'BEEF}));  // a NaN
    EXPECT_EQ(source.state(), (((0xFFF8u ^ 0x1234u)) << 8) | 0x56);
    source.reseed(0.0);
    EXPECT_EQ(source.state(), 0x56u);
}

TEST_F(Generator, OneStepFromTheStartState) {
    EXPECT_EQ(source.state(), RNG_START_STATE);
    EXPECT_NEAR(source.next_value(), 0.0922662616, 1e-10);
    EXPECT_EQ(source.state(), 1547971u);
}

TEST(NumberFromValue, ProductIsFlooredBeforeAnyRounding) {
    struct Case {
        std::uint32_t state;
        float number;
    };
    // 100 * 0x30A3D7 / 2^24 is 18.9999998, which as a float would round to 19; the floor has to
    // come first to give 18.
    for (const Case c : {Case{0xFFFFFF, 99}, {0x30A3D7, 18}, {0, 0}, {0xC5A1C3, 77}}) {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(number_from_value(static_cast<float>(c.state) / 16777216.0f), c.number);
    }
}

TEST(NumberFromValue, EveryStateMatchesTheIntegerFormula) {
    std::vector<int> counts(100);
    for (std::uint32_t s = 0; s < (1u << 24); ++s) {
        const float n = number_from_value(static_cast<float>(s) / 16777216.0f);
        const auto expected = static_cast<float>((std::uint64_t{100} * s) >> 24);
        if (n != expected) FAIL() << "state " << s << " gives " << n;
        ++counts[static_cast<std::size_t>(n)];
    }
    // 2^24 = 100 * 167772 + 16, so sixteen of the hundred numbers are drawn from one state more
    // than the others.
    for (int k = 0; k < 100; ++k) {
        const bool more = k == 0 || k == 6 || k == 12 || k == 18 || k == 25 || k == 31 || k == 37 ||
                          k == 43 || k == 50 || k == 56 || k == 62 || k == 68 || k == 75 || k == 81 ||
                          k == 87 || k == 93;
        EXPECT_EQ(counts[static_cast<std::size_t>(k)], more ? 167773 : 167772) << k;
    }
}

// A reseed leaves the low byte alone, and the low byte after a step depends on nothing but the low
// byte before it. The clock is changed for each draw to show that it has no influence.
TEST_F(Generator, LowByteRunsOneCycleOfAll256WhateverTheClock) {
    const std::uint32_t first[] = {0, 195, 122, 85, 196, 119, 94, 169, 200};
    std::vector<std::uint32_t> lows;
    for (int k = 0; k <= 256; ++k) {
        lows.push_back(source.state() & 0xFF);
        clock.time = {k % 24, (7 * k) % 60, (13 * k) % 60, k % 100};
        source.draw_number();
    }
    for (std::size_t k = 0; k < std::size(first); ++k) EXPECT_EQ(lows[k], first[k]) << k;
    std::vector<bool> seen(256);
    for (std::size_t k = 0; k < 256; ++k) {
        EXPECT_FALSE(seen[lows[k]]) << "low byte " << lows[k] << " repeats at draw " << k;
        seen[lows[k]] = true;
    }
    EXPECT_EQ(lows[256], lows[0]);
}

TEST_F(Generator, ClockReadings) {
    struct Case {
        TimeOfDay time;
        float reading;
    };
    const Case cases[] = {
        {WORKED_TIME, 45296.78125f},
        {{0, 0, 0, 0}, 0.0f},
        {{23, 59, 59, 99}, 86399.9921875f},
        {{0, 0, 0, 1}, 0.01f},  // the Single nearest 0.01
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reading);
        EXPECT_EQ(reading_at(c.time), c.reading);
    }
    EXPECT_EQ(std::bit_cast<std::uint32_t>(reading_at({0, 0, 0, 1})), std::bit_cast<std::uint32_t>(0.0099999998f));
}

// The candidate is the nearest Single to n / 100, ties to even, checked in
// exact Double arithmetic: every Single times 100 fits a Double.
bool is_nearest_single(float candidate, std::int32_t n) {
    const auto error = [n](float f) { return std::fabs(static_cast<double>(f) * 100.0 - n); };
    const double mine = error(candidate);
    for (const float other : {std::nextafter(candidate, -1.0f), std::nextafter(candidate, 1e9f)}) {
        const double theirs = error(other);
        if (theirs < mine) return false;
        if (theirs == mine && (std::bit_cast<std::uint32_t>(candidate) & 1) != 0) return false;
    }
    return true;
}

TEST(ClockReading, EveryHundredthOfTheDayReadsAsTheNearestSingle) {
    fakes::FakeClock clock;
    RandomSource source{clock};
    for (std::int32_t n = 0; n < 8640000; ++n) {
        // Splits a count of hundredths into a time: 4529678 gives 78 hundredths, 56 seconds, 34
        // minutes and 12 hours.
        const int c = n % 100, s = n / 100 % 60, m = n / 6000 % 60, h = n / 360000;
        clock.time = {h, m, s, c};
        const float t = source.read_clock();
        if (!is_nearest_single(t, n)) FAIL() << "N = " << n << " reads " << t;
    }
}

}  // namespace
}  // namespace zarvell
