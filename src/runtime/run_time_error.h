#pragma once
#include <cstdint>

#include "runtime/error_number.h"

namespace zarvell {

// A run-time error: the number in the low byte, a class in the high byte.
// Plain numbers (class 0) are the ones the program's operations raise.
struct RunTimeError {
    std::uint16_t code = 0;
    // Where the failing operation was called from, as an offset into the
    // program's code (stable from run to run); 0 where unknown.
    std::uintptr_t site = 0;

    ErrorNumber number() const { return static_cast<ErrorNumber>(code & 0xFF); }
    std::uint8_t error_class() const { return static_cast<std::uint8_t>(code >> 8); }
};

// The code of a plain number.
constexpr std::uint16_t error_code(ErrorNumber number) { return number_of(number); }

// Fails the current operation with an error number. Never returns: the error
// travels as an exception to number entry (overflow and type mismatch while a
// field is converted) or to the program's end.
[[noreturn]] void raise_error(ErrorNumber number);

}  // namespace zarvell
