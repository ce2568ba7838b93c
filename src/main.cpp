#include "console/console.h"
#include "platform/posix/posix_platform.h"

int main() {
    zarvell::platform::posix::PosixPlatform posix;
    zarvell::platform::Platform platform = posix.view();
    zarvell::Console console(platform.display, platform.streams);
    console.start_console();
    console.end_console();
    return 0;
}
