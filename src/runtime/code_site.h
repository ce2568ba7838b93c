#pragma once
#include <cstdint>

namespace zarvell {

// The offset of a code address from the start of the program's image, so
// that the same place has the same number on every run whatever the load
// address.
std::uintptr_t code_site(const void* address);

}  // namespace zarvell
