#pragma once
#include <cstdint>
#include <optional>

namespace zarvell {

// What reading one number field gives.
struct FieldValue {
    // The number read; +0 for every zero. Without meaning when too_large.
    double value = 0.0;
    // Digits only: no point and no exponent letter (decimal), or any
    // hexadecimal or octal number that fits in 32 bits. Also a field that
    // starts with nothing that can begin a number: it reads as a whole 0.
    bool whole = false;
    // The whole number's value, when it lies in the 32-bit range. For a
    // hexadecimal or octal number it is the signed magnitude, which need not
    // be `value` («&HFFFF» has 65535 here and -1 as its value).
    std::optional<std::int32_t> int_value;
    // No exponent letter, at most four digits after the point, and the
    // count of ten-thousandths fits in a signed 64-bit integer.
    bool currency_exact = false;
    // Beyond the range of a Double; also hexadecimal or octal digits beyond
    // 32 bits. Converting such a field to a number fails with "Overflow".
    bool too_large = false;
};

}  // namespace zarvell
