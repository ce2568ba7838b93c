#pragma once
#include <cstdint>
#include <string_view>

namespace zarvell {

// The line break of the program's texts and of its redirected output.
constexpr std::uint8_t CR = 13;
constexpr std::uint8_t LF = 10;
constexpr std::string_view LINE_BREAK = "\r\n";

}  // namespace zarvell
