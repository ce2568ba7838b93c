#include <memory>
#include <new>

#include "platform/posix/posix_platform.h"
#include "platform/posix/posix_streams.h"
#include "program.h"

int main() {
    // Made first and holding no memory, so that a start that runs out of
    // memory can still say so.
    zarvell::platform::posix::PosixStreams start_up_output;
    try {
        // Whatever of the platform was made is given back, the terminal
        // first, before the text is written.
        zarvell::platform::posix::PosixPlatform posix;
        const auto program = std::make_unique<zarvell::Program>(posix.view());
        return program->run();
    } catch (const std::bad_alloc&) {
        return zarvell::report_start_up_failure(start_up_output);
    }
}
