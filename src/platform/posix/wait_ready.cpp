/*
 * Tells a would-block errno from other errors and waits, without a time limit, on one descriptor.
 */
#include "platform/posix/wait_ready.h"

#include <poll.h>

#include <cerrno>

#include "platform/posix/system_calls.h"

namespace zarvell::platform::posix {

bool is_try_again(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

bool wait_ready(int fd, short events) {
    for (;;) {
        pollfd w{fd, events, 0};
        const int n = system_calls().poll(&w, 1, -1);
        // With no timeout, a poll cut short by a signal simply starts over.
        if (n < 0 && errno == EINTR) continue;
        return n >= 0 && (w.revents & POLLNVAL) == 0;
    }
}

}  // namespace zarvell::platform::posix
