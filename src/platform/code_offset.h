#pragma once
#include <cstdint>

namespace zarvell::platform {

// The number of a place in the program's code that does not change from run
// to run: on an ELF image the offset of the address from the image's start.
// A platform whose code has no addresses to read numbers the place itself.
std::uintptr_t code_offset(const void* address);

}  // namespace zarvell::platform
