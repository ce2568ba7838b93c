#include "platform/posix/posix_platform.h"

#include <unistd.h>

#include "platform/posix/posix_clock.h"
#include "platform/posix/posix_display.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/posix_streams.h"

namespace zarvell::platform::posix {

namespace {

// Stand-ins for the services that are not built yet.
class NoKeyboard : public Keyboard {
public:
    bool key_waiting() override { return false; }
    KeyRead read_key() override { return {KeyStatus::gone, {}}; }
    void flush_keys() override {}
};
class NoProcess : public Process {
public:
    void start() override {}
    void restore() override {}
    void pause() override {}
};

int terminal_fd() {
    if (isatty(1) == 1) return 1;
    if (isatty(0) == 1) return 0;
    return -1;
}

}  // namespace

struct PosixPlatform::Services {
    PosixDisplay display{terminal_fd()};
    NoKeyboard keyboard;
    PosixStreams streams;
    PosixClock clock;
    PosixFileSystem files;
    NoProcess process;
};

PosixPlatform::PosixPlatform() : services_(std::make_unique<Services>()) {}
PosixPlatform::~PosixPlatform() = default;

Platform PosixPlatform::view() {
    Services& s = *services_;
    return {s.display, s.keyboard, s.streams, s.clock, s.files, s.process};
}

}  // namespace zarvell::platform::posix
