/*
 * Keeps a break as a flag plus a byte in a pipe, both in signal_state: request_break sets them and
 * take_break_request clears them. The flag is the break itself; the byte only ends a poll.
 */
#include "platform/posix/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/posix/signal_state.h"
#include "platform/posix/system_calls.h"

namespace zarvell::platform::posix {

namespace {

void drain_wake() {
    if (signal_state.wake_read < 0) return;
    char buf[64];
    while (system_calls().read(signal_state.wake_read, buf, sizeof buf) > 0) {
    }
}
}  // namespace

bool take_break_request() {
    if (!signal_state.break_requested) return false;
    // Cleared before the drain: a break landing in between sets the flag again, so the next call
    // reports it even though its byte is gone.
    signal_state.break_requested = 0;
    drain_wake();
    return true;
}

void request_break() {
    signal_state.break_requested = 1;
    if (signal_state.wake_write >= 0) {
        const int saved = errno;
        const char b = 1;
        // A full pipe already wakes the reader; nothing is lost.
        [[maybe_unused]] const ssize_t n = system_calls().write(signal_state.wake_write, &b, 1);
        errno = saved;
    }
}

int break_wake_fd() { return signal_state.wake_read; }

void open_break_wake() {
    if (signal_state.wake_read >= 0) return;
    int fds[2];
    if (system_calls().pipe(fds) != 0) return;
    for (const int fd : fds) {
        // Non-blocking lets the drain stop at an empty pipe and keeps the handler from hanging on
        // a full one.
        system_calls().fcntl(fd, F_SETFL, system_calls().fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
        system_calls().fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    signal_state.wake_write = fds[1];
    signal_state.wake_read = fds[0];
}

}  // namespace zarvell::platform::posix
