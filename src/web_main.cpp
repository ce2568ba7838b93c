// The game in a web page: the page's platform and the program, one run.
#include "platform/web/page_platform.h"
#include "platform/web/page_streams.h"
#include "platform/web/page_transport.h"
#include "program/program.h"

namespace {

int play() {
    // Made first and holding no memory, so that a start that runs out of
    // memory can still say so.
    zarvell::platform::web::PageTransport start_up_terminal;
    zarvell::platform::web::PageStreams start_up_output(start_up_terminal);
    return zarvell::play_on<zarvell::platform::web::PagePlatform>(start_up_output);
}

}  // namespace

int main() {
    const int exit_code = play();
    zarvell::platform::web::tell_run_ended(exit_code);
    return exit_code;
}
