#include "platform/posix/posix_platform.h"

#include <unistd.h>

#include "platform/posix/posix_clock.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/posix_process.h"
#include "platform/posix/posix_streams.h"
#include "platform/posix/standard_descriptors.h"
#include "platform/posix/system_calls.h"
#include "platform/posix/tty_transport.h"
#include "platform/terminal/terminal.h"

namespace zarvell::platform::posix {

namespace {

int terminal_fd() {
    if (system_calls().isatty(1) == 1) return 1;
    if (system_calls().isatty(0) == 1) return 0;
    return -1;
}

int stdin_terminal_fd() { return system_calls().isatty(0) == 1 ? 0 : -1; }

// The keys and the terminal's answers come from standard input when it is
// the terminal, else from the terminal the display draws on.
int terminal_input_fd() {
    if (system_calls().isatty(0) == 1) return 0;
    return terminal_fd();
}

}  // namespace

struct PosixPlatform::Services {
    TtyTransport tty{terminal_input_fd(), terminal_fd()};
    terminal::Terminal terminal{tty, tty.erase_character(), &tty};
    PosixStreams streams;
    PosixClock clock;
    PosixFileSystem files;
    PosixProcess process{stdin_terminal_fd(), terminal_fd(), tty};
};

// The standard descriptors are whole before any service opens anything (the
// break's wake pipe among them).
std::unique_ptr<PosixPlatform::Services> PosixPlatform::make_services() {
    open_missing_standard_descriptors();
    return std::make_unique<Services>();
}

PosixPlatform::PosixPlatform() : services_(make_services()) {}
PosixPlatform::~PosixPlatform() = default;

Platform PosixPlatform::view() {
    Services& s = *services_;
    return {s.terminal.display(), s.terminal.keyboard(), s.streams, s.clock, s.files, s.process};
}

}  // namespace zarvell::platform::posix
