#include "platform/posix/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/posix/system_calls.h"

namespace zarvell::platform::posix {

namespace {
volatile std::sig_atomic_t break_requested = 0;
volatile std::sig_atomic_t wake_read = -1;
volatile std::sig_atomic_t wake_write = -1;

void drain_wake() {
    if (wake_read < 0) return;
    char buf[64];
    while (system_calls().read(wake_read, buf, sizeof buf) > 0) {
    }
}
}  // namespace

bool take_break_request() {
    if (!break_requested) return false;
    break_requested = 0;
    drain_wake();
    return true;
}

void request_break() {
    break_requested = 1;
    if (wake_write >= 0) {
        const int saved = errno;
        const char b = 1;
        // A full pipe already wakes the reader; nothing is lost.
        [[maybe_unused]] const ssize_t n = system_calls().write(wake_write, &b, 1);
        errno = saved;
    }
}

int break_wake_fd() { return wake_read; }

void open_break_wake() {
    if (wake_read >= 0) return;
    int fds[2];
    if (system_calls().pipe(fds) != 0) return;
    for (const int fd : fds) {
        system_calls().fcntl(fd, F_SETFL, system_calls().fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
        system_calls().fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    wake_write = fds[1];
    wake_read = fds[0];
}

}  // namespace zarvell::platform::posix
