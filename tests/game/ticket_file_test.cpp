#include "game/ticket_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace zarvell {
namespace {

// A Single and its four bytes in the file, written out: the same on every
// machine, whatever its own byte order.
struct StoredNumber {
    std::uint32_t bits;
    NumberBytes bytes;
};

TEST(TicketFile, NumbersAreStoredLeastSignificantByteFirst) {
    const StoredNumber cases[] = {
        {0x42C60000, {0x00, 0x00, 0xC6, 0x42}},  // 99
        {0x3F800000, {0x00, 0x00, 0x80, 0x3F}},  // 1
        {0x00000000, {0x00, 0x00, 0x00, 0x00}},  // 0
        {0x12345678, {0x78, 0x56, 0x34, 0x12}},  // four different bytes
        {0x80000001, {0x01, 0x00, 0x00, 0x80}},  // the smallest negative subnormal
        {0x7FC00000, {0x00, 0x00, 0xC0, 0x7F}},  // a NaN keeps its bits
    };
    for (const StoredNumber& c : cases) {
        EXPECT_EQ(bytes_of_number(std::bit_cast<float>(c.bits)), c.bytes) << std::hex << c.bits;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(number_of_bytes(c.bytes)), c.bits) << std::hex << c.bits;
    }
}

}  // namespace
}  // namespace zarvell
