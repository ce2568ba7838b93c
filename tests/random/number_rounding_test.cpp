/*
 * Checks that floor_number rounds toward minus infinity for double and float. One table of doubles
 * serves both the plain test and the one that repeats it under three other rounding directions.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

#include "random/random_source.h"

namespace zarvell {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

struct FloorCase {
    double x, floor;
};
// 4503599627370495.5 is 2^52 - 0.5, the last double with a fraction; larger ones are whole and
// must come back unchanged.
constexpr FloorCase FLOOR_CASES[] = {
    {99.99999404, 99},  {-0.5, -1}, {0.5, 0}, {2.0, 2}, {-2.0, -2}, {-1e-300, -1}, {0.0, 0.0},
    {4503599627370495.5, 4503599627370495}, {-4503599627370495.5, -4503599627370496},
    {1e300, 1e300}, {-1e300, -1e300}, {INF, INF}, {-INF, -INF},
};

TEST(FloorNumber, Double) {
    for (const FloorCase& c : FLOOR_CASES) EXPECT_EQ(floor_number(c.x), c.floor) << c.x;
    // -0.0 equals 0.0 and NaN equals nothing, so the table's comparison could not check either
    // result.
    EXPECT_TRUE(std::signbit(floor_number(-0.0)));
    EXPECT_TRUE(std::isnan(floor_number(std::nan(""))));
}

TEST(FloorNumber, SingleStaysInItsWidth) {
    struct Case {
        float x, floor;
    };
    for (const Case c : {Case{99.99999f, 99}, {-0.5f, -1}, {8388607.5f, 8388607}, {-8388607.5f, -8388608},
                         {1e30f, 1e30f}, {-1e-30f, -1}, {0.99999994f, 0}}) {
        EXPECT_EQ(floor_number(c.x), c.floor) << c.x;
    }
}

TEST(FloorNumber, DoesNotDependOnTheRoundingDirection) {
    for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        SCOPED_TRACE(mode);
        for (const FloorCase& c : FLOOR_CASES) {
            std::fesetround(mode);
            const double got = floor_number(c.x);
            // The default direction returns before the check, so the changed one covers just the
            // call under test.
            std::fesetround(FE_TONEAREST);
            EXPECT_EQ(got, c.floor) << c.x;
        }
    }
}

}  // namespace
}  // namespace zarvell
