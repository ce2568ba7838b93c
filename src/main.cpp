#include "platform/posix/posix_platform.h"
#include "run_program.h"

int main() {
    zarvell::platform::posix::PosixPlatform posix;
    return zarvell::run_program(posix.view());
}
