#pragma once
#include <cstddef>
#include <string_view>

#include "numbers/field_text.h"

namespace zarvell {

// Reads a hexadecimal or octal number; `pos` is at its "&". No blanks are
// skipped after the "&".
NumberRead read_radix(std::string_view text, std::size_t pos);

}  // namespace zarvell
