#pragma once
#include <cstdint>

namespace zarvell {

// A run-time error: the number in the low byte, a class in the high byte.
// Plain numbers (class 0) are the ones the program's operations raise.
struct RunTimeError {
    std::uint16_t code = 0;
    // Where the failing operation was called from, as an offset into the
    // program's code (stable from run to run); 0 where unknown.
    std::uintptr_t site = 0;

    std::uint8_t number() const { return static_cast<std::uint8_t>(code & 0xFF); }
    std::uint8_t error_class() const { return static_cast<std::uint8_t>(code >> 8); }
};

// Fails the current operation with an error number. Never returns: the error
// travels as an exception to number entry (6 and 13 while a field is
// converted) or to the program's end.
[[noreturn]] void raise_error(std::uint8_t number);

}  // namespace zarvell
