#pragma once
#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

#include "files/channel_table.h"

namespace zarvell {

// The file a round keeps its tickets in: opened on its own channel in binary
// access, each number as the 4 bytes of a Single, the first at byte 4.
constexpr std::string_view TICKET_FILE_NAME = "zarvell.dat";
constexpr std::uint8_t TICKET_CHANNEL = 1;
constexpr std::uint16_t TICKET_FILE_MODE = BINARY_MODE;
constexpr float POSITION_STEP = 4.0f;

// The most tickets one round can hold: the last byte position written,
// 20 x 3355443 = 67108860, is below 2^26, where Single positions still step
// by 4 exactly.
constexpr float MAX_TICKETS = 3355443.0f;

// A Single's bytes in the file, least significant first on every machine,
// so that a file written on one reads back as the same numbers on another.
using NumberBytes = std::array<std::uint8_t, 4>;
inline NumberBytes bytes_of_number(float number) {
    const auto bits = std::bit_cast<std::uint32_t>(number);
    return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
            static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
}
inline float number_of_bytes(const NumberBytes& bytes) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                                static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24);
}

}  // namespace zarvell
