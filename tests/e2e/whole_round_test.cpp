/*
 * Plays rounds with the real game program and checks what it leaves behind: exit code, standard
 * output and the ticket file. The wanted draws become clock readings in clock_list, with_clock
 * hands them to the preloaded clock shim through the environment, and run_binary returns the
 * output together with the folder the game ran in. The tests then read zarvell.dat from that
 * folder, so each result is checked both as printed and as stored.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "fakes/draw_schedule.h"
#include "fakes/example_round.h"
#include "support/run_binary.h"

namespace zarvell {
namespace {

using testing::run_binary;
using testing::RunOptions;

// The clock readings as the clock shim takes them.
std::string clock_list(const std::vector<int>& draws) {
    std::string list;
    for (const platform::TimeOfDay& t : fakes::readings_for_draws(draws)) {
        // A reading such as 09:05:03.07 takes 11 characters and the closing zero, so 16 bytes hold
        // it.
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%02d", t.hour, t.minute, t.second, t.hundredths);
        if (!list.empty()) list += ',';
        list += buf;
    }
    return list;
}

RunOptions with_clock(const std::string& readings) {
    RunOptions options;
    options.preload = ZARVELL_CLOCK_SHIM;
    options.env["ZARVELL_TEST_CLOCK"] = readings;
    return options;
}

class RealBinaryRound : public ::testing::TestWithParam<fakes::ExampleRound> {};

TEST_P(RealBinaryRound, StdoutAndTicketFileAreExact) {
    const fakes::ExampleRound& c = GetParam();
    const auto r = run_binary("2\r", with_clock(clock_list(c.draws())));
    EXPECT_EQ(r.exit_code, 255);
    const std::string expected = c.output();
    // Only the expected beginning is compared byte by byte; the 11 bytes behind it are checked by
    // their number alone.
    EXPECT_EQ(r.out.substr(0, expected.size()), expected);
    EXPECT_EQ(r.out.size(), expected.size() + 11);
    const std::string file = testing::read_file(r.cwd + "/zarvell.dat");
    // The file is a 3-byte header and 20 bytes a ticket: 3 + 2 * 20 = 43. The check must stop the
    // test on failure, since substr(3) throws on a file shorter than the header.
    ASSERT_EQ(file.size(), 43u);
    EXPECT_EQ(file.substr(3), c.stored_tickets());
}

INSTANTIATE_TEST_SUITE_P(LossAndWin, RealBinaryRound, ::testing::ValuesIn(fakes::EXAMPLE_ROUNDS),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(RealBinary, BuyingTheWholeBalanceEndsTheGame) {
    const auto r = run_binary("5000\r", with_clock("15:00:00.00+3"));
    ASSERT_EQ(r.out.find("YOU ARE A WINNER"), std::string::npos) << "this clock wins: pick another";
    EXPECT_EQ(r.exit_code, 0);
    const std::string tail = "sorry you lose!!\r\nout of money!! game over!! :(\r\n";
    // Without this check a shorter output would make the unsigned subtraction below wrap round,
    // and substr would throw.
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
    // 3 + 5000 * 20 = 100003.
    EXPECT_EQ(testing::read_file(r.cwd + "/zarvell.dat").size(), 100003u);
}

// A folder whose path is longer than the classic limit of 260 characters:
// the ticket file is made and used there as anywhere.
TEST(RealBinary, PlaysInAFolderPastTheClassicPathLimit) {
    // tests/windows/files_check.cpp checks the same of the Windows file layer.
    if (testing::under_wine()) GTEST_SKIP() << "Wine cannot start a program in such a folder";
    std::string dir = testing::make_temp_dir();
    // Each pass adds 28 characters and makes one level, because mkdir does not create missing
    // parents. Every single name stays short; only the whole path grows past 300.
    while (dir.size() <= 300) {
        dir += "/a-folder-deep-down-the-tree";
        ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    }
    RunOptions options = with_clock("15:00:00.00+3");
    options.cwd = dir;
    const auto r = run_binary("2\r", options);
    EXPECT_EQ(r.exit_code, 255);
    EXPECT_NE(r.out.find("sorry you lose!!"), std::string::npos) << r.out;
    EXPECT_EQ(testing::read_file(dir + "/zarvell.dat").size(), 43u);
}

}  // namespace
}  // namespace zarvell
