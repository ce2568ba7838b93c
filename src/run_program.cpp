#include "run_program.h"

#include <memory>
#include <new>
#include <string_view>

#include "program.h"
#include "runtime/message_table.h"

namespace zarvell {

namespace {

// Without memory for its state the program cannot start: it says so at the
// cursor and ends with the error exit code.
int report_start_up_failure(platform::Platform platform) {
    const std::string_view text = message_text(START_UP_TEXTS, 2);
    platform.streams.write_stdout({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    return 255;
}

}  // namespace

int run_program(platform::Platform platform) {
    std::unique_ptr<Program> program;
    try {
        program = std::make_unique<Program>(platform);
    } catch (const std::bad_alloc&) {
        return report_start_up_failure(platform);
    }
    return program->run();
}

}  // namespace zarvell
