#pragma once
#include <cstddef>
#include <string_view>

#include "numbers/field_value.h"

namespace zarvell {

// Characters of a typed field as codes 0..255, with -1 for the end of the
// text, so that no character can be taken for the end.
inline int char_at(std::string_view text, std::size_t pos) {
    return pos < text.size() ? static_cast<unsigned char>(text[pos]) : -1;
}

// The line editor stores only spaces, but a field may hold tabs and line
// feeds from elsewhere.
inline bool is_blank(int c) { return c == ' ' || c == '\t' || c == '\n'; }

inline std::size_t skip_blanks(std::string_view text, std::size_t pos) {
    while (is_blank(char_at(text, pos))) ++pos;
    return pos;
}

inline int upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

inline bool is_digit(int c) { return c >= '0' && c <= '9'; }

}  // namespace zarvell
