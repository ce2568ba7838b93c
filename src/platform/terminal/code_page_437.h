#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace zarvell::platform::terminal {

// Code page 437, the character set of the program, and Unicode. Every code has
// a glyph, the control codes 1..31 and 127 included (their display signs, as
// a PC shows them); code 0 shows as a blank.
char32_t unicode_of_cp437(std::uint8_t code);

// The code whose glyph is `c`; none when the code page lacks it. ASCII
// (0..127) maps to itself.
std::optional<std::uint8_t> cp437_of_unicode(char32_t c);

// Appends `c` in UTF-8.
void append_utf8(std::string& out, char32_t c);

}  // namespace zarvell::platform::terminal
