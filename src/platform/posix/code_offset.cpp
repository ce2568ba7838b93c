#include "platform/code_offset.h"

// An ELF linker places this symbol at the first byte of the loaded image.
extern "C" const char __ehdr_start;

namespace zarvell::platform {

std::uintptr_t code_offset(const void* address) {
    return reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(&__ehdr_start);
}

}  // namespace zarvell::platform
