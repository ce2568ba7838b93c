#include "platform/code_offset.h"

#include "platform/windows/win32.h"

// The linker places this symbol at the first byte of the loaded image.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace zarvell::platform {

std::uintptr_t code_offset(const void* address) {
    return reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(&__ImageBase);
}

}  // namespace zarvell::platform
