#include "platform/code_offset.h"

extern "C" unsigned zarvell_stack_hash();  // code_site.js

namespace zarvell::platform {

namespace {
// The first group of the address names the code module: there is only one.
constexpr std::uintptr_t MODULE = 0x0001;
}  // namespace

// The address is only a mark: the place is the stack of calls that led here.
std::uintptr_t code_offset(const void*) {
    const unsigned hash = zarvell_stack_hash();
    return MODULE << 16 | ((hash ^ hash >> 16) & 0xFFFF);
}

}  // namespace zarvell::platform
