#pragma once
#include <cstddef>
#include <string_view>

#include "numbers/field_text.h"

namespace zarvell {

// Whether a decimal number starts with this character (blanks skipped).
inline bool begins_decimal(int c) {
    const int u = upper(c);
    return is_digit(c) || c == '+' || c == '-' || c == '.' || u == 'E' || u == 'D';
}

// Reads a decimal number at `pos` into `field`, a fresh FieldValue, and
// returns the position behind its last character. Blanks are skipped
// wherever they stand; they never end the number.
std::size_t read_decimal(std::string_view text, std::size_t pos, FieldValue& field);

}  // namespace zarvell
