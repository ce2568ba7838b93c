// The game in a web page: the page's platform and the program, one run.
#include <memory>
#include <new>

#include "platform/web/page_platform.h"
#include "platform/web/page_streams.h"
#include "platform/web/page_transport.h"
#include "program.h"

namespace {

int play() {
    // Made first and holding no memory, so that a start that runs out of
    // memory can still say so.
    zarvell::platform::web::PageTransport start_up_terminal;
    zarvell::platform::web::PageStreams start_up_output(start_up_terminal);
    try {
        zarvell::platform::web::PagePlatform page;
        const auto program = std::make_unique<zarvell::Program>(page.view());
        const int exit_code = program->run();
        page.finish();
        return exit_code;
    } catch (const std::bad_alloc&) {
        return zarvell::report_start_up_failure(start_up_output);
    }
}

}  // namespace

int main() {
    const int exit_code = play();
    zarvell::platform::web::tell_run_ended(exit_code);
    return exit_code;
}
