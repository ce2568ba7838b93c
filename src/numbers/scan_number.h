#pragma once
#include <cstddef>
#include <string_view>

#include "numbers/field_value.h"

namespace zarvell {

struct ScanResult {
    FieldValue field;
    std::size_t end = 0;   // position behind the number and its suffix
    // The first character after that which is not a blank, as a code
    // 0..255; -1 at the end of the text.
    int next_char = -1;
    std::size_t next_pos = 0;  // where next_char stands
};

// Reads one number at `pos` of a typed line, with its suffix character
// (! # % & @). Blanks are the space, the tab and the line feed. Raises
// ErrorNumber::type_mismatch when a suffix's check fails.
ScanResult scan_number(std::string_view text, std::size_t pos);

// Stores a field's value in a Single. Raises ErrorNumber::overflow when it is
// too large for a Double or a Single.
float store_single(const FieldValue& field);

}  // namespace zarvell
