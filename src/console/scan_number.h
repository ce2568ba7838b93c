#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zarvell {

// What reading one number field gives.
struct FieldValue {
    double value = 0.0;
    bool whole = false;
    std::optional<std::int32_t> int_value;
    bool currency_exact = false;
    bool too_large = false;
};

struct ScanResult {
    FieldValue field;
    std::size_t end = 0;   // position behind the number and its suffix
    // The first character after that which is not a blank; -1 at the end of
    // the text.
    int next_char = -1;
    std::size_t next_pos = 0;  // where next_char stands
};

// Reads one number at `pos` of a typed line. Raises 13 "Type mismatch" when
// a suffix's check fails.
ScanResult scan_number(std::string_view text, std::size_t pos);

// Stores a field's value in a Single. Raises 6 "Overflow" when it is too
// large for a Double or a Single.
float store_single(const FieldValue& field);

}  // namespace zarvell
