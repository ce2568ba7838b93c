#pragma once

namespace zarvell::platform::posix {

// "Try again" from a descriptor someone set non-blocking: no refusal, only a
// wait.
bool is_try_again(int error);

// Waits until the descriptor is ready for `events` (POLLIN, POLLOUT), or
// reports an error or hang-up that the next transfer meets. False when it
// cannot be waited on. Async-signal-safe (poll only).
bool wait_ready(int fd, short events);

}  // namespace zarvell::platform::posix
