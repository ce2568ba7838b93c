#pragma once
#include <cstddef>
#include <string_view>

#include "numbers/field_text.h"

namespace zarvell {

// Whether a decimal number starts with this character (blanks skipped).
bool begins_decimal(int c);

// Reads a decimal number at `pos`. Blanks are skipped wherever they stand;
// they never end the number.
NumberRead read_decimal(std::string_view text, std::size_t pos);

}  // namespace zarvell
