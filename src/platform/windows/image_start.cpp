#include "platform/image_start.h"

#include "platform/windows/win32.h"

// The linker places this symbol at the first byte of the loaded image.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace zarvell::platform {

std::uintptr_t image_start() { return reinterpret_cast<std::uintptr_t>(&__ImageBase); }

}  // namespace zarvell::platform
