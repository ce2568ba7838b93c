#pragma once
#include <cstdint>

namespace zarvell::platform {

// The address at which the program's image was loaded, so that code
// addresses can be told as offsets that do not change from run to run.
std::uintptr_t image_start();

}  // namespace zarvell::platform
