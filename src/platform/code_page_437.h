#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace zarvell::platform {

// Code page 437, the character set of the program, and Unicode. Every code has
// a glyph, the control codes 1..31 and 127 included (their display signs, as
// a PC shows them); code 0 shows as a blank.
char32_t unicode_of_cp437(std::uint8_t code);

// The code whose glyph is `c`; none when the code page lacks it. ASCII
// (0..127) maps to itself.
std::optional<std::uint8_t> cp437_of_unicode(char32_t c);

// A terminal that is not UTF-8 is taken to speak ISO-8859-1, whose bytes are
// the code points 0..255. The byte of a code's glyph there; none when it has
// no such glyph.
std::optional<std::uint8_t> latin1_of_cp437(std::uint8_t code);
// The code of a typed ISO-8859-1 byte. A byte whose glyph the code page lacks
// is typed as the code of the same number: every byte is a typed character.
std::uint8_t cp437_of_latin1(std::uint8_t byte);

// Appends `c` in UTF-8.
void append_utf8(std::string& out, char32_t c);

}  // namespace zarvell::platform
