#include "platform/posix/posix_platform.h"

#include <unistd.h>

#include "platform/posix/posix_display.h"
#include "platform/posix/posix_keyboard.h"
#include "platform/posix/posix_process.h"
#include "platform/posix/posix_streams.h"
#include "platform/posix/terminal_input.h"

namespace zarvell::platform::posix {

namespace {

// Stand-ins for the services that are not built yet.
class NoClock : public Clock {
public:
    TimeOfDay now() override { return {}; }
};
class NoFiles : public FileSystem {
public:
    ResolveResult resolve(std::string_view) override { return {{}, Reason::other}; }
    OpenResult open(const std::string&, Access) override { return {-1, Reason::other}; }
    Reason create(const std::string&) override { return Reason::other; }
    Reason close(FileHandle) override { return Reason::other; }
    Reason seek(FileHandle, std::int64_t) override { return Reason::other; }
    IoResult read(FileHandle, std::span<std::uint8_t>) override { return {0, Reason::other}; }
    IoResult write(FileHandle, std::span<const std::uint8_t>) override { return {0, Reason::other}; }
    bool is_character_device(FileHandle) override { return false; }
    Reason set_raw_mode(FileHandle) override { return Reason::other; }
};

int terminal_fd() {
    if (isatty(1) == 1) return 1;
    if (isatty(0) == 1) return 0;
    return -1;
}

int stdin_terminal_fd() { return isatty(0) == 1 ? 0 : -1; }

// The keys and the terminal's answers come from standard input when it is
// the terminal, else from the terminal the display draws on.
int terminal_input_fd() {
    if (isatty(0) == 1) return 0;
    return terminal_fd();
}

}  // namespace

struct PosixPlatform::Services {
    TerminalInput terminal_input{terminal_input_fd()};
    PosixDisplay display{terminal_fd(), &terminal_input};
    PosixKeyboard keyboard{terminal_input};
    PosixStreams streams;
    NoClock clock;
    NoFiles files;
    PosixProcess process{stdin_terminal_fd(), terminal_fd()};
};

PosixPlatform::PosixPlatform() : services_(std::make_unique<Services>()) {}
PosixPlatform::~PosixPlatform() = default;

Platform PosixPlatform::view() {
    Services& s = *services_;
    return {s.display, s.keyboard, s.streams, s.clock, s.files, s.process};
}

}  // namespace zarvell::platform::posix
