#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "fakes/draw_schedule.h"
#include "fakes/fake_platform.h"
#include "program/program.h"

namespace zarvell {
namespace {

// Round 1 buys one ticket, which wins; round 2 buys three: ticket 1 with
// three matches, ticket 2 with four, ticket 3 with none. The win ended round
// 1 in the middle of its check, so round 2 shows whether the ticket counter,
// the match count and the ticket file were made ready again.
const std::vector<int> WIN = {1, 2, 3, 4, 5};
const std::vector<std::vector<int>> ROUND_2 = {{1, 2, 3, 60, 61}, {1, 2, 3, 4, 62}, {70, 71, 72, 73, 74}};

std::vector<int> draws() {
    std::vector<int> all = WIN;
    all.insert(all.end(), WIN.begin(), WIN.end());
    for (const std::vector<int>& ticket : ROUND_2) all.insert(all.end(), ticket.begin(), ticket.end());
    all.insert(all.end(), WIN.begin(), WIN.end());
    return all;
}

// Each number's Single least significant byte first (the numbers here are
// small integers, whose Singles have two zero bytes below).
std::string stored(const std::vector<std::vector<int>>& tickets) {
    std::string bytes;
    for (const std::vector<int>& ticket : tickets) {
        for (const int n : ticket) {
            const auto bits = std::bit_cast<std::uint32_t>(static_cast<float>(n));
            bytes += {'\0', '\0', static_cast<char>(bits >> 16), static_cast<char>(bits >> 24)};
        }
    }
    return bytes;
}

TEST(RoundAfterAWin, CountsTicketsAndMatchesAfreshInTheFileOpenedAgain) {
    fakes::FakePlatform p;
    p.clock.schedule = fakes::readings_for_draws(draws());
    p.streams.in = "1\r3\r";
    EXPECT_EQ(Program(p.view()).run(), 255);  // the input ends at the third question
    const std::string round_1 =
        "zarvell\r\n"
        "money: $ 5000 \r\n"
        "enter amount of tickets? 1\r\n"
        "winning numbers!: 1  2  3  4  5 \r\n"
        "YOU ARE A WINNER!! # 1 |||numbers: 1  2  3  4  5 \r\n"
        "winning numbers!: 1  2  3  4  5 \r\n"
        "winning ticket! # 1 \r\n";
    const std::string round_2 =
        "zarvell\r\n"
        "money: $ 104999 \r\n"
        "enter amount of tickets? 3\r\n"
        "winning numbers!: 1  2  3  4  5 \r\n"
        "match 3 # 1 |||numbers: 1  2  3  60  61 \r\n"
        "match 4 # 2 |||numbers: 1  2  3  4  62 \r\n"
        "winning numbers!: 1  2  3  4  5 \r\n"
        "sorry you lose!!\r\n"
        "zarvell\r\n"
        "money: $ 104996 \r\n"
        "enter amount of tickets? \r\n"
        "Input past end of file in module ZARVELL  at address ";
    EXPECT_EQ(p.streams.out.substr(0, round_1.size() + round_2.size()), round_1 + round_2);
    const auto& file = p.files.file("zarvell.dat");
    ASSERT_EQ(file.size(), 63u);
    EXPECT_EQ(std::string(file.begin() + 3, file.end()), stored(ROUND_2));
    EXPECT_EQ(p.files.open_handles(), 0);
}

}  // namespace
}  // namespace zarvell
