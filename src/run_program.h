#pragma once
#include "platform/platform.h"

namespace zarvell {

// Makes the program on the platform, plays it to its end and returns the exit
// code: what each system's main does once it has made its platform.
int run_program(platform::Platform platform);

}  // namespace zarvell
