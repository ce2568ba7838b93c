/*
 * Builds one terminal on the page's transport and hands its display and keyboard, with the other
 * services, to the program as one Platform.
 */
#include "platform/web/page_platform.h"

#include <emscripten.h>

#include "platform/terminal/terminal.h"
#include "platform/web/page_clock.h"
#include "platform/web/page_file_system.h"
#include "platform/web/page_process.h"
#include "platform/web/page_streams.h"
#include "platform/web/page_transport.h"

EM_JS(void, page_run_ended, (int exit_code), { Module.zarvellPage.ended(exit_code); });

namespace zarvell::platform::web {

namespace {
// What the terminal emulator's Backspace key sends.
constexpr std::uint8_t ERASE = 127;
}  // namespace

struct PagePlatform::Services {
    // Stands first because members are made in this order and destroyed in reverse: the terminal
    // and the streams are both built on it.
    PageTransport page;
    terminal::Terminal terminal{page, ERASE};
    PageStreams streams{page};
    PageClock clock;
    PageFileSystem files;
    PageProcess process;
};

PagePlatform::PagePlatform() : services_(std::make_unique<Services>()) {}
// Defined here, where Services is complete, as unique_ptr needs to delete it.
PagePlatform::~PagePlatform() = default;

Platform PagePlatform::view() {
    Services& s = *services_;
    return {s.terminal.display(), s.terminal.keyboard(), s.streams, s.clock, s.files, s.process};
}

void tell_run_ended(int exit_code) { page_run_ended(exit_code); }

}  // namespace zarvell::platform::web
