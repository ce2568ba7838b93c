#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

#include "random/random_source.h"

namespace zarvell {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr std::int32_t MAX32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t MIN32 = std::numeric_limits<std::int32_t>::min();

struct FloorCase {
    double x, floor;
};
constexpr FloorCase FLOOR_CASES[] = {
    {99.99999404, 99},  {-0.5, -1}, {0.5, 0}, {2.0, 2}, {-2.0, -2}, {-1e-300, -1}, {0.0, 0.0},
    {4503599627370495.5, 4503599627370495}, {-4503599627370495.5, -4503599627370496},
    {1e300, 1e300}, {-1e300, -1e300}, {INF, INF}, {-INF, -INF},
};

struct RoundCase {
    double x;
    std::int32_t rounded;
};
constexpr RoundCase ROUND_CASES[] = {
    {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {-0.5, 0}, {1.5, 2}, {-1.5, -2},
    {2.4999999999999996, 2}, {2.5000000000000004, 3}, {0.49999999999999994, 0}, {4.0, 4}, {-0.0, 0},
    {2147483647.0, MAX32}, {2147483646.5, 2147483646}, {-2147483648.0, MIN32}, {-2147483647.5, -2147483648},
    // Beyond the range: saturated.
    {2147483647.5, MAX32}, {1e10, MAX32}, {INF, MAX32}, {-2147483648.5, MIN32}, {-1e10, MIN32}, {-INF, MIN32},
};

TEST(FloorNumber, Double) {
    for (const FloorCase& c : FLOOR_CASES) EXPECT_EQ(floor_number(c.x), c.floor) << c.x;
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

TEST(ToInt32, RoundsToNearestTiesToEven) {
    for (const RoundCase& c : ROUND_CASES) EXPECT_EQ(to_int32(c.x), c.rounded) << c.x;
    EXPECT_EQ(to_int32(std::nan("")), 0);
}

TEST(NumberRounding, DoesNotDependOnTheRoundingDirection) {
    for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        SCOPED_TRACE(mode);
        for (const FloorCase& c : FLOOR_CASES) {
            std::fesetround(mode);
            const double got = floor_number(c.x);
            std::fesetround(FE_TONEAREST);
            EXPECT_EQ(got, c.floor) << c.x;
        }
        for (const RoundCase& c : ROUND_CASES) {
            std::fesetround(mode);
            const std::int32_t got = to_int32(c.x);
            std::fesetround(FE_TONEAREST);
            EXPECT_EQ(got, c.rounded) << c.x;
        }
    }
}

}  // namespace
}  // namespace zarvell
