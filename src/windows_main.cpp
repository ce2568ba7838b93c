#include <memory>
#include <new>

#include "platform/windows/windows_platform.h"
#include "platform/windows/windows_streams.h"
#include "program.h"

int main() {
    // Made first and holding no memory, so that a start that runs out of
    // memory can still say so.
    zarvell::platform::windows::WindowsStreams start_up_output;
    try {
        // Whatever of the platform was made is given back, the console
        // first, before the text is written.
        zarvell::platform::windows::WindowsPlatform windows;
        const auto program = std::make_unique<zarvell::Program>(windows.view());
        return program->run();
    } catch (const std::bad_alloc&) {
        return zarvell::report_start_up_failure(start_up_output);
    }
}
