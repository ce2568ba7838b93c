#include <memory>
#include <new>
#include <string_view>

#include "platform/bytes.h"
#include "platform/posix/posix_platform.h"
#include "program.h"
#include "runtime/message_table.h"

namespace {

// Without memory for its state the program cannot start: it says so at the
// cursor and ends with the error exit code.
int report_start_up_failure(zarvell::platform::Platform platform) {
    const std::string_view text = zarvell::message_text(zarvell::START_UP_TEXTS, 2);
    platform.streams.write_stdout(zarvell::platform::bytes_of(text));
    return 255;
}

}  // namespace

int main() {
    zarvell::platform::posix::PosixPlatform posix;
    const zarvell::platform::Platform platform = posix.view();
    std::unique_ptr<zarvell::Program> program;
    try {
        program = std::make_unique<zarvell::Program>(platform);
    } catch (const std::bad_alloc&) {
        return report_start_up_failure(platform);
    }
    return program->run();
}
