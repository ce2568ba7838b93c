#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/address_sanitizer.h"
#include "support/run_binary.h"

namespace zarvell {
namespace {

using testing::run_binary;
using testing::RunOptions;
using testing::RunResult;

// A game of the real binary with a known clock, whose allocations the
// allocation shim counts or makes fail.
struct Game {
    const char* name;
    std::string input;
    int exit_code;  // of the run where nothing fails
};

const Game GAMES[] = {
    {"two rounds, then the input ends", "2\r1\r", 255},
    {"played out", "5000\r", 0},
};

RunOptions options_for(const std::string& variable, const std::string& value) {
    RunOptions options;
    options.preload = std::string(ZARVELL_CLOCK_SHIM) + ":" + ZARVELL_ALLOC_SHIM;
    options.env["ZARVELL_TEST_CLOCK"] = "15:00:00.00+3";
    options.env[variable] = value;
    options.timeout_ms = 5000;
    return options;
}

const std::string START_UP_TEXT = "Out of memory";
const std::regex REPORT_AT_THE_END("\r\nOut of memory in module ZARVELL  at address ([0-9A-F]{4}:[0-9A-F]{4})\r\n$");

// A run that ran out of memory: it ended by itself with the error exit code,
// and wrote a part of the normal output, then the start-up text, a report of
// the error at a call of the game, or nothing.
::testing::AssertionResult ran_out_as_it_should(const RunResult& r, const std::string& normal, int normal_exit) {
    if (r.timed_out) return ::testing::AssertionFailure() << "hung";
    if (r.signal != 0) return ::testing::AssertionFailure() << "killed by signal " << r.signal;
    if (r.out == normal && r.exit_code == normal_exit) return ::testing::AssertionSuccess();
    if (r.exit_code != 255) return ::testing::AssertionFailure() << "exit code " << r.exit_code;
    std::string shown = r.out;
    std::smatch report;
    if (shown.ends_with(START_UP_TEXT)) {
        shown.resize(shown.size() - START_UP_TEXT.size());
    } else if (std::regex_search(shown, report, REPORT_AT_THE_END)) {
        if (report[1] == "0000:0000") return ::testing::AssertionFailure() << "reported at no call";
        shown.resize(static_cast<std::size_t>(report.position(0)));
    }
    if (normal.compare(0, shown.size(), shown) != 0 || shown.size() > normal.size())
        return ::testing::AssertionFailure() << "not what the game shows: «" << r.out << "»";
    return ::testing::AssertionSuccess();
}

// Every allocation of a short game fails in turn, once or for good from
// there on: each run ends with the exit code of an error, never by a signal.
TEST(OutOfMemory, EveryAllocationOfAShortGameThatFailsEndsTheGameWithItsReport) {
    if (testing::ADDRESS_SANITIZER) GTEST_SKIP() << testing::ALLOCATIONS_NOT_OURS;
    for (const Game& game : GAMES) {
        SCOPED_TRACE(game.name);
        const std::string count_file = testing::make_temp_dir() + "/count";
        const RunResult normal = run_binary(game.input, options_for("ZARVELL_TEST_COUNT_ALLOCATIONS", count_file));
        ASSERT_EQ(normal.exit_code, game.exit_code);
        const int allocations = std::stoi(testing::read_file(count_file));
        ASSERT_GT(allocations, 10);
        int start_up_texts = 0;
        int reports = 0;
        for (const char* mode : {"", "+"}) {
            for (int n = 1; n <= allocations; ++n) {
                const std::string failing = std::to_string(n) + mode;
                const RunResult r = run_binary(game.input, options_for("ZARVELL_TEST_FAIL_ALLOCATION", failing));
                EXPECT_TRUE(ran_out_as_it_should(r, normal.out, game.exit_code)) << "allocation " << failing;
                start_up_texts += r.out == START_UP_TEXT;
                reports += std::regex_search(r.out, REPORT_AT_THE_END);
            }
        }
        // Both ends were seen: before the game showed anything, and in play.
        EXPECT_GT(start_up_texts, 0);
        EXPECT_GT(reports, 0);
    }
}

}  // namespace
}  // namespace zarvell
