/*
 * Plays whole games through Program on fake streams, clock and files, then checks the printed
 * text, the exit code and the contents of zarvell.dat. Where a test needs known numbers, it turns
 * a list of draws into clock readings before the run: five numbers for each ticket in order, then
 * the five winning ones. The other tests give the clock a fixed start and step. Expected file
 * sizes are 3 bytes plus 20 for each ticket.
 */
#include <gtest/gtest.h>

#include <bit>
#include <ostream>
#include <string>
#include <vector>

#include "fakes/draw_schedule.h"
#include "fakes/example_round.h"
#include "fakes/fake_platform.h"
#include "program/program.h"

namespace zarvell {
namespace {

using fakes::FakePlatform;

// Runs the program on redirected streams with the given input and returns
// its exit code; the output is in p.streams.out.
int play(FakePlatform& p, const std::string& input) {
    p.streams.in = input;
    Program program(p.view());
    return program.run();
}

class WholeRound : public ::testing::TestWithParam<fakes::ExampleRound> {};

TEST_P(WholeRound, PlaysAsThePlayerSeesIt) {
    const fakes::ExampleRound& c = GetParam();
    FakePlatform p;
    p.clock.schedule = fakes::readings_for_draws(c.draws());
    // One round is answered, then the input ends at the next question, so the exit code is 255
    // after a loss and after a win alike.
    EXPECT_EQ(play(p, "2\r"), 255);
    const std::string expected = c.output();
    EXPECT_EQ(p.streams.out.substr(0, expected.size()), expected);
    EXPECT_EQ(p.streams.out.size(), expected.size() + 11);
    const auto& file = p.files.file("zarvell.dat");
    // Two tickets of five 4-byte Singles take 40 bytes after the first 3.
    ASSERT_EQ(file.size(), 43u);
    EXPECT_EQ(std::string(file.begin() + 3, file.end()), c.stored_tickets());
    EXPECT_EQ(p.files.open_handles(), 0);
}

INSTANTIATE_TEST_SUITE_P(LossAndWin, WholeRound, ::testing::ValuesIn(fakes::EXAMPLE_ROUNDS),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Round, AWinOnTicketTwoOfTenLeavesTheRestUnreported) {
    std::vector<int> draws;
    for (int t = 1; t <= 10; ++t) {
        // Tickets 3 to 10 hold three matches too, so each would print a line if the check went on
        // past the win.
        const std::vector<int> ticket = t == 2 ? std::vector<int>{1, 2, 3, 4, 5} : std::vector<int>{1, 2, 3, 90, 91};
        draws.insert(draws.end(), ticket.begin(), ticket.end());
    }
    for (const int n : {1, 2, 3, 4, 5}) draws.push_back(n);
    FakePlatform p;
    p.clock.schedule = fakes::readings_for_draws(draws);
    play(p, "10\r");
    const std::string& out = p.streams.out;
    EXPECT_NE(out.find("match 3 # 1 |||"), std::string::npos);
    EXPECT_NE(out.find("YOU ARE A WINNER!! # 2 |||"), std::string::npos);
    EXPECT_EQ(out.find("# 3 |||"), std::string::npos);
    // 5000 less 10 for the tickets plus a prize of 100000: the whole purchase is charged, the
    // eight unreported tickets included.
    EXPECT_NE(out.find("money: $ 104990 "), std::string::npos);
}

TEST(Round, ReportsOfThreeAndFourMatchesDoNotStopTheCheck) {
    const std::vector<int> draws = {1, 2, 3, 70, 71, 1, 2, 3, 4, 72, 60, 61, 62, 63, 64, 1, 2, 3, 4, 5};
    FakePlatform p;
    p.clock.schedule = fakes::readings_for_draws(draws);
    play(p, "3\r");
    const std::string& out = p.streams.out;
    const auto m3 = out.find("match 3 # 1 |||numbers: 1  2  3  70  71 \r\n");
    const auto m4 = out.find("match 4 # 2 |||numbers: 1  2  3  4  72 \r\n");
    const auto lose = out.find("sorry you lose!!");
    ASSERT_NE(m3, std::string::npos);
    ASSERT_NE(m4, std::string::npos);
    EXPECT_LT(m3, m4);
    EXPECT_LT(m4, lose);
}

TEST(Round, ANumberTwiceAmongTheWinningNumbersCountsTwice) {
    // The ticket holds one 5; winning numbers 5, 5, 5, 5, 5 make five matches.
    const std::vector<int> draws = {5, 1, 2, 3, 4, 5, 5, 5, 5, 5};
    FakePlatform p;
    p.clock.schedule = fakes::readings_for_draws(draws);
    play(p, "1\r");
    EXPECT_NE(p.streams.out.find("YOU ARE A WINNER!! # 1 |||numbers: 5  1  2  3  4 \r\n"), std::string::npos);
}

TEST(Round, ATicketOfOneNumberFiveTimesCountsOnce) {
    // The winning numbers are 9, 1, 2, 3, 4, so only the first is on the ticket. Counting every
    // equal pair would give five matches, and the losing line would be missing.
    const std::vector<int> draws = {9, 9, 9, 9, 9, 9, 1, 2, 3, 4};
    FakePlatform p;
    p.clock.schedule = fakes::readings_for_draws(draws);
    play(p, "1\r");
    EXPECT_EQ(p.streams.out.find("match"), std::string::npos);
    EXPECT_NE(p.streams.out.find("sorry you lose!!"), std::string::npos);
}

TEST(Round, ALaterShorterRoundLeavesTheFileAtItsLongerLength) {
    FakePlatform p;
    p.clock.time = {13, 0, 0, 0};
    p.clock.step_hundredths = 1;
    // Round 1 writes 3 + 3 * 20 = 63 bytes and round 2 needs only the first 23, so a file emptied
    // on opening would end up shorter.
    play(p, "3\r1\r");
    EXPECT_EQ(p.files.file("zarvell.dat").size(), 63u);
}

TEST(Round, AnExistingFileIsNotEmptied) {
    FakePlatform p;
    p.files.files["/game/zarvell.dat"] = std::vector<std::uint8_t>(100, 0xAB);
    p.clock.time = {13, 0, 0, 0};
    p.clock.step_hundredths = 1;
    play(p, "1\r");
    const auto& file = p.files.file("zarvell.dat");
    ASSERT_EQ(file.size(), 100u);
    // The ticket fills bytes 3 to 22, so byte 23 is the first one past it.
    EXPECT_EQ(file[0], 0xAB);
    EXPECT_EQ(file[23], 0xAB);
}

TEST(GameLoop, BuyingMoreThanTheBalanceBuysTheBalanceAndEndsTheGame) {
    FakePlatform p;
    p.clock.time = {15, 0, 0, 0};
    p.clock.step_hundredths = 3;
    const int code = play(p, "9999\r");
    const std::string& out = p.streams.out;
    // A prize would refill the balance and the game would go on, so this ending can be checked
    // only after a loss.
    if (out.find("YOU ARE A WINNER") != std::string::npos) GTEST_SKIP() << "this clock won a prize";
    EXPECT_EQ(code, 0);
    const std::string tail = "sorry you lose!!\r\nout of money!! game over!! :(\r\n";
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
    EXPECT_EQ(p.files.file("zarvell.dat").size(), 5000u * 20 + 3);
}

TEST(GameLoop, CountsThatCannotBePlayedAreAskedAgainBeforeAnythingIsCharged) {
    FakePlatform p;
    p.clock.time = {13, 0, 0, 0};
    p.clock.step_hundredths = 1;
    play(p, "0\r-3\r2.5\r1\r");
    const std::string redo = "\r\nRedo from start\r\n";
    const std::string ask = "enter amount of tickets? ";
    // The three refusals and the accepted answer must come straight after the 25 characters of
    // heading. With it they take 197 characters, within the 200 searched.
    EXPECT_EQ(p.streams.out.substr(0, 200).find(ask + "0\r\n" + redo + ask + "-3\r\n" + redo + ask + "2.5\r\n" +
                                                redo + ask + "1\r\n"),
              std::string("zarvell\r\nmoney: $ 5000 \r\n").size());
    EXPECT_NE(p.streams.out.find("money: $ 4999 "), std::string::npos);
    EXPECT_EQ(p.files.file("zarvell.dat").size(), 23u);
}

TEST(GameLoop, AFractionOfACountAboveTheBalanceIsClampedAway) {
    FakePlatform p;
    p.clock.time = {15, 0, 0, 0};
    p.clock.step_hundredths = 3;
    // 5000.5 is cut to the balance of 5000, which is whole, so it is played, while 2.5 in the test
    // above is asked again.
    const int code = play(p, "5000.5\r");
    if (p.streams.out.find("YOU ARE A WINNER") != std::string::npos) GTEST_SKIP() << "this clock won a prize";
    EXPECT_EQ(code, 0);
    EXPECT_NE(p.streams.out.find("out of money!! game over!! :("), std::string::npos);
}

}  // namespace
}  // namespace zarvell
