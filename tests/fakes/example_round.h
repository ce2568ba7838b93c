#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace zarvell::fakes {

// The worked round: a balance of 5000, 2 tickets typed, winning numbers
// 12, 7, 99, 0, 45, ticket 1 with three matches, and ticket 2 either losing
// or winning.
struct ExampleRound {
    const char* name;
    std::vector<int> ticket2;
    std::vector<unsigned char> ticket2_bytes;  // ticket 2 as the file holds it
    std::string lines_after_ticket1;  // what follows ticket 1's report

    static inline const std::vector<int> TICKET1 = {7, 12, 45, 5, 6};
    static inline const std::vector<int> WINNING = {12, 7, 99, 0, 45};
    static inline const std::vector<unsigned char> TICKET1_BYTES = {
        0x00, 0x00, 0xE0, 0x40, 0x00, 0x00, 0x40, 0x41, 0x00, 0x00, 0x34, 0x42,   // 7, 12, 45
        0x00, 0x00, 0xA0, 0x40, 0x00, 0x00, 0xC0, 0x40};                          // 5, 6

    // Every number the round draws, in order.
    std::vector<int> draws() const {
        std::vector<int> all = TICKET1;
        all.insert(all.end(), ticket2.begin(), ticket2.end());
        all.insert(all.end(), WINNING.begin(), WINNING.end());
        return all;
    }
    // The ticket file's bytes from offset 3 on: each number's Single least
    // significant byte first, written out.
    std::string stored_tickets() const {
        std::string bytes(TICKET1_BYTES.begin(), TICKET1_BYTES.end());
        bytes.append(ticket2_bytes.begin(), ticket2_bytes.end());
        return bytes;
    }
    // Standard output up to the address of the report of the input's end.
    std::string output() const {
        return "zarvell\r\n"
               "money: $ 5000 \r\n"
               "enter amount of tickets? 2\r\n"
               "winning numbers!: 12  7  99  0  45 \r\n"
               "match 3 # 1 |||numbers: 7  12  45  5  6 \r\n" +
               lines_after_ticket1 +
               "enter amount of tickets? "
               "\r\nInput past end of file in module ZARVELL  at address ";
    }
};

inline void PrintTo(const ExampleRound& c, std::ostream* os) { *os << c.name; }

inline const std::vector<ExampleRound> EXAMPLE_ROUNDS = {
    {"Loss", {1, 2, 3, 4, 8},
     {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x40, 0x40,   // 1, 2, 3
      0x00, 0x00, 0x80, 0x40, 0x00, 0x00, 0x00, 0x41},                         // 4, 8
     "winning numbers!: 12  7  99  0  45 \r\n"
     "sorry you lose!!\r\n"
     "zarvell\r\n"
     "money: $ 4998 \r\n"},
    {"Win", {45, 0, 99, 7, 12},
     {0x00, 0x00, 0x34, 0x42, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC6, 0x42,   // 45, 0, 99
      0x00, 0x00, 0xE0, 0x40, 0x00, 0x00, 0x40, 0x41},                         // 7, 12
     "YOU ARE A WINNER!! # 2 |||numbers: 45  0  99  7  12 \r\n"
     "winning numbers!: 12  7  99  0  45 \r\n"
     "winning ticket! # 2 \r\n"
     "zarvell\r\n"
     "money: $ 104998 \r\n"},
};

}  // namespace zarvell::fakes
