// The real binary fed a scripted game whose input is cut after every byte:
// each run ends with the game over or with the report of the input's end,
// and never hangs.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

#include "support/run_binary.h"

namespace zarvell {
namespace {

using testing::run_binary;
using testing::RunOptions;

// A refused line, a round of one ticket, then the rest of the money.
const std::string SCRIPT = "abc\r1\r5000\r";
const std::string PROMPT = "enter amount of tickets? ";
const std::string GAME_OVER = "out of money!! game over!! :(\r\n";
const std::string END_OF_INPUT = "\r\nInput past end of file in module ZARVELL  at address XXXX:XXXX\r\n";

RunOptions moving_clock() {
    RunOptions options;
    options.preload = ZARVELL_CLOCK_SHIM;
    options.env["ZARVELL_TEST_CLOCK"] = "15:00:00.00+3";
    options.timeout_ms = 15000;
    return options;
}

std::string without_address(const std::string& out) {
    static const std::regex address(" at address [0-9A-F]{4}:[0-9A-F]{4}");
    return std::regex_replace(out, address, " at address XXXX:XXXX");
}

// The output of the whole game up to the prompt of line number `line`
// (from 0), which the cut input leaves unfinished.
std::string up_to_prompt(const std::string& full, int line) {
    std::size_t at = 0;
    for (int i = 0; i <= line; ++i) {
        at = full.find(PROMPT, at);
        if (at == std::string::npos) return "no such prompt";
        at += PROMPT.size();
    }
    return full.substr(0, at);
}

TEST(CutInput, EveryCutEndsWithTheGameOverOrTheReportOfTheInputsEnd) {
    const auto whole = run_binary(SCRIPT, moving_clock());
    ASSERT_FALSE(whole.timed_out);
    ASSERT_EQ(whole.exit_code, 0) << "this clock won a prize";
    ASSERT_GE(whole.out.size(), GAME_OVER.size());
    ASSERT_EQ(whole.out.substr(whole.out.size() - GAME_OVER.size()), GAME_OVER);

    for (std::size_t cut = 0; cut < SCRIPT.size(); ++cut) {
        const std::string input = SCRIPT.substr(0, cut);
        const auto r = run_binary(input, moving_clock());
        const std::string where = "input cut after " + std::to_string(cut) + " bytes";
        ASSERT_FALSE(r.timed_out) << where;
        EXPECT_EQ(r.signal, 0) << where;
        EXPECT_EQ(r.exit_code, 255) << where;
        // The bytes of the unfinished line are lost with it.
        const int lines_ended = static_cast<int>(std::count(input.begin(), input.end(), '\r'));
        EXPECT_EQ(without_address(r.out), up_to_prompt(whole.out, lines_ended) + END_OF_INPUT) << where;
    }
}

}  // namespace
}  // namespace zarvell
