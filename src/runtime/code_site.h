#pragma once
#include <cstdint>

namespace zarvell {

// The offset of a code address from the start of the program's image, so
// that the same place has the same number on every run whatever the load
// address.
std::uintptr_t code_site(const void* address);

// Marks, for as long as it lives, the operation that the game called: an
// error raised anywhere inside is reported at the game's call, just behind
// it, rather than at the place deep in the service that noticed the fault.
// The outermost mark counts. Each operation that the game calls makes one,
// from its own return address, and must not be inlined for that.
class CalledFrom {
public:
    explicit CalledFrom(const void* return_address) noexcept;
    ~CalledFrom();
    CalledFrom(const CalledFrom&) = delete;
    CalledFrom& operator=(const CalledFrom&) = delete;

    // The return address of the outermost marked call, or null.
    static const void* current() noexcept;

    // The return address of the outermost marked call that the latest
    // exception left, or null when the latest such call returned: where an
    // exception that no operation turned into an error (memory exhausted) is
    // reported once it has reached the program's end.
    static const void* left_by_exception() noexcept;

private:
    bool outermost_;
    int exceptions_;  // in flight when the mark was made
};

}  // namespace zarvell

// The return address of the function this is written in: where its caller
// goes on. A macro, as only the function's own body can ask for it.
#define ZARVELL_RETURN_ADDRESS() __builtin_return_address(0)

// Makes the enclosing operation's `CalledFrom` mark. The operation must be
// [[gnu::noinline]], so that its return address lies in the game's code.
#define ZARVELL_MARK_CALL() const ::zarvell::CalledFrom zarvell_called_from_(ZARVELL_RETURN_ADDRESS())

