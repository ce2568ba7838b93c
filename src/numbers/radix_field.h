#pragma once
#include <cstddef>
#include <string_view>

#include "numbers/field_text.h"

namespace zarvell {

// Reads a hexadecimal or octal number into `field`, a fresh FieldValue, and
// returns the position behind its last character; `pos` is at its "&". No
// blanks are skipped after the "&".
std::size_t read_radix(std::string_view text, std::size_t pos, FieldValue& field);

}  // namespace zarvell
