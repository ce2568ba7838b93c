/*
 * Checks the arithmetic helpers at the edges of their ranges. The float operations must raise a
 * numbered error where plain floating point would give an infinity or NaN, while to_int32 raises
 * nothing: it saturates, and turns NaN into 0. Its table of cases is run in the default rounding
 * direction and again in three others.
 */
#include "runtime/arithmetic.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <optional>

#include "runtime/run_time_error.h"
#include "support/error_number_printer.h"

namespace zarvell {
namespace {

TEST(Arithmetic, OverflowAndDivisionByZeroRaiseTheirErrors) {
    // Gives the number of the error raised, or nullopt when the operation returns normally, so
    // that success can be compared in the same way.
    auto error_of = [](auto op) -> std::optional<ErrorNumber> {
        try {
            op();
        } catch (const RunTimeError& e) {
            return e.number();
        }
        return std::nullopt;
    };
    using enum ErrorNumber;
    EXPECT_EQ(error_of([] { single_add(3.4e38f, 3.4e38f); }), overflow);
    EXPECT_EQ(error_of([] { single_sub(-3.4e38f, 3.4e38f); }), overflow);
    EXPECT_EQ(error_of([] { single_div(1.0f, 0.0f); }), division_by_zero);
    // Zero divided by zero counts as overflow; division_by_zero is for a dividend other than zero.
    EXPECT_EQ(error_of([] { single_div(0.0f, 0.0f); }), overflow);
    EXPECT_EQ(error_of([] { to_single(1e39); }), overflow);
    EXPECT_EQ(error_of([] { single_add(1.0f, 2.0f); }), std::nullopt);
    EXPECT_EQ(single_sub(5000.0f, 10.0f), 4990.0f);
}

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr std::int32_t MAX32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t MIN32 = std::numeric_limits<std::int32_t>::min();

struct RoundCase {
    double x;
    std::int32_t rounded;
};
// Adding 0.5 and flooring would fail here: 0.49999999999999994 + 0.5 rounds to 1.0, yet the answer
// is 0. At the top, 2147483646.5 ties to the even 2147483646, while 2147483647.5 would tie to
// 2147483648 and is saturated.
constexpr RoundCase ROUND_CASES[] = {
    {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {-0.5, 0}, {1.5, 2}, {-1.5, -2},
    {2.4999999999999996, 2}, {2.5000000000000004, 3}, {0.49999999999999994, 0}, {4.0, 4}, {-0.0, 0},
    {2147483647.0, MAX32}, {2147483646.5, 2147483646}, {-2147483648.0, MIN32}, {-2147483647.5, -2147483648},
    // Beyond the range: saturated.
    {2147483647.5, MAX32}, {1e10, MAX32}, {INF, MAX32}, {-2147483648.5, MIN32}, {-1e10, MIN32}, {-INF, MIN32},
};

TEST(ToInt32, RoundsToNearestTiesToEven) {
    for (const RoundCase& c : ROUND_CASES) EXPECT_EQ(to_int32(c.x), c.rounded) << c.x;
    EXPECT_EQ(to_int32(std::nan("")), 0);
}

TEST(ToInt32, DoesNotDependOnTheRoundingDirection) {
    for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        SCOPED_TRACE(mode);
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
