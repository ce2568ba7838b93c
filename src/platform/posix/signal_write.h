#pragma once
#include <csignal>
#include <cstdint>
#include <string_view>

namespace zarvell::platform::posix {

// Writes from a signal handler to a terminal that may take nothing (its
// reader stopped, its output suspended): the bytes go without blocking, the
// terminal is waited for while it takes some, and whatever it has not taken
// within a short while is given up on, so that the handler always ends. The
// descriptor's own flags are given back afterwards: the shell shares them.
// Meanwhile the signals that come from outside wait, so that no handler that
// ends the process runs while the descriptor is non-blocking. Async-signal-
// safe (fcntl, write, poll, the signal mask and the monotonic clock only).
class SignalWrite {
public:
    explicit SignalWrite(int fd);
    ~SignalWrite();
    SignalWrite(const SignalWrite&) = delete;
    SignalWrite& operator=(const SignalWrite&) = delete;

    void write(std::string_view bytes);

private:
    // Milliseconds left of the time the terminal is given; 0 once it is up.
    int time_left_ms() const;

    int fd_;
    int flags_;
    sigset_t mask_before_{};
    bool given_up_ = false;
    std::int64_t deadline_ms_ = 0;
};

}  // namespace zarvell::platform::posix
