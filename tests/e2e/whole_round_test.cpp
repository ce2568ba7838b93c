#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "fakes/draw_schedule.h"
#include "support/run_binary.h"

namespace zarvell {
namespace {

using testing::run_binary;
using testing::RunOptions;

// The clock readings as the clock shim takes them.
std::string clock_list(const std::vector<int>& draws) {
    std::string list;
    for (const platform::TimeOfDay& t : fakes::readings_for_draws(draws)) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%02d", t.hour, t.minute, t.second, t.hundredths);
        if (!list.empty()) list += ',';
        list += buf;
    }
    return list;
}

std::string singles(const std::vector<int>& numbers) {
    std::string bytes;
    for (const int n : numbers) {
        const auto b = std::bit_cast<std::array<char, 4>>(static_cast<float>(n));
        bytes.append(b.data(), 4);
    }
    return bytes;
}

RunOptions with_clock(const std::string& readings) {
    RunOptions options;
    options.preload = ZARVELL_CLOCK_SHIM;
    options.env["ZARVELL_TEST_CLOCK"] = readings;
    return options;
}

struct RoundCase {
    const char* name;
    std::vector<int> ticket2;
    std::string lines_after_ticket1;
};

void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.name; }

class RealBinaryRound : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RealBinaryRound, StdoutAndTicketFileAreExact) {
    const RoundCase& c = GetParam();
    const std::vector<int> ticket1 = {7, 12, 45, 5, 6};
    const std::vector<int> winning = {12, 7, 99, 0, 45};
    std::vector<int> draws = ticket1;
    draws.insert(draws.end(), c.ticket2.begin(), c.ticket2.end());
    draws.insert(draws.end(), winning.begin(), winning.end());

    const auto r = run_binary("2\r", with_clock(clock_list(draws)));
    EXPECT_EQ(r.exit_code, 255);
    const std::string expected = "zarvell\r\n"
                                 "money: $ 5000 \r\n"
                                 "enter amount of tickets? 2\r\n"
                                 "winning numbers!: 12  7  99  0  45 \r\n"
                                 "match 3 # 1 |||numbers: 7  12  45  5  6 \r\n" +
                                 c.lines_after_ticket1 +
                                 "enter amount of tickets? "
                                 "\r\nInput past end of file in module ZARVELL  at address ";
    EXPECT_EQ(r.out.substr(0, expected.size()), expected);
    EXPECT_EQ(r.out.size(), expected.size() + 11);

    const std::string file = testing::read_file(r.cwd + "/zarvell.dat");
    std::vector<int> stored = ticket1;
    stored.insert(stored.end(), c.ticket2.begin(), c.ticket2.end());
    ASSERT_EQ(file.size(), 43u);
    EXPECT_EQ(file.substr(3), singles(stored));
}

INSTANTIATE_TEST_SUITE_P(LossAndWin, RealBinaryRound,
                         ::testing::Values(RoundCase{"Loss", {1, 2, 3, 4, 8},
                                                     "winning numbers!: 12  7  99  0  45 \r\n"
                                                     "sorry you lose!!\r\n"
                                                     "zarvell\r\n"
                                                     "money: $ 4998 \r\n"},
                                           RoundCase{"Win", {45, 0, 99, 7, 12},
                                                     "YOU ARE A WINNER!! # 2 |||numbers: 45  0  99  7  12 \r\n"
                                                     "winning numbers!: 12  7  99  0  45 \r\n"
                                                     "winning ticket! # 2 \r\n"
                                                     "zarvell\r\n"
                                                     "money: $ 104998 \r\n"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(RealBinary, BuyingTheWholeBalanceEndsTheGame) {
    const auto r = run_binary("5000\r", with_clock("15:00:00.00+3"));
    ASSERT_EQ(r.out.find("YOU ARE A WINNER"), std::string::npos) << "this clock wins: pick another";
    EXPECT_EQ(r.exit_code, 0);
    const std::string tail = "sorry you lose!!\r\nout of money!! game over!! :(\r\n";
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
    EXPECT_EQ(testing::read_file(r.cwd + "/zarvell.dat").size(), 100003u);
}

}  // namespace
}  // namespace zarvell
