#pragma once

namespace zarvell::platform::posix {

// True once after SIGINT reached the process: the break, taken at the next
// read of input.
bool take_break_request();

// Called by the SIGINT handler (async-signal-safe): notes the break and wakes
// a reader that waits in poll on `break_wake_fd`.
void request_break();

// The read end of a pipe that becomes readable when a break is requested, so
// a reader waiting for input sees a break that came just before it began to
// wait; -1 until `open_break_wake` made it. `take_break_request` empties it.
int break_wake_fd();
void open_break_wake();

}  // namespace zarvell::platform::posix
