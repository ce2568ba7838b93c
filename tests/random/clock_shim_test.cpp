/*
 * Runs a probe program with a clock library preloaded and the clock's readings passed in an
 * environment variable, then compares the numbers it prints.
 */
#include <gtest/gtest.h>

#include "support/run_binary.h"

namespace zarvell {
namespace {

using zarvell::testing::run_binary;
using zarvell::testing::RunOptions;

std::string draws_at(const std::string& clock) {
    RunOptions options;
    options.program = ZARVELL_CLOCK_PROBE;
    options.preload = ZARVELL_CLOCK_SHIM;
    options.env["ZARVELL_TEST_CLOCK"] = clock;
    const auto result = run_binary("", options);
    EXPECT_EQ(result.exit_code, 0) << result.out;
    return result.out;
}

TEST(ClockShim, FixesTheTimeOfDayOfAProcess) {
    EXPECT_EQ(draws_at("12:34:56.78"), "77 25 32 85 27 \n");
}

// Just the first number differs from the test above: a reseed keeps the state's low byte, which is
// the same after either first draw.
TEST(ClockShim, GivesAListOfReadingsInTurnAndRepeatsTheLast) {
    // Midnight for the first draw, then the worked time for the rest.
    EXPECT_EQ(draws_at("00:00:00.00,12:34:56.78"), "15 25 32 85 27 \n");
}

}  // namespace
}  // namespace zarvell
