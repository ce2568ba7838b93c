#pragma once
#include "platform/posix/tty_transport.h"
#include "platform/process.h"

namespace zarvell::platform::posix {

// The process and its terminal. `start` notes the terminal's modes and the
// signal dispositions, puts the terminal in raw input mode for the whole run
// and installs the handlers:
// - SIGINT: the break, taken at the next read of a key or of standard input;
// - SIGTERM, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM: the terminal is given back,
//   the program's files are closed, and the process ends with 128 + signal;
// - SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL, SIGQUIT, SIGTRAP, SIGSYS,
//   SIGXCPU: the terminal is given back and the signal acts as it would have;
// - SIGTSTP: the terminal is given back and the process stops; SIGCONT takes
//   the terminal again;
// - SIGPIPE and SIGXFSZ are ignored: such a write is refused, not the end.
// A signal that was ignored when the program started stays ignored, except
// the crash signals.
class PosixProcess : public Process {
public:
    // input_fd: standard input when it is a terminal, else -1. display_fd:
    // the terminal the display draws on, or -1. keys: where the keys that
    // were typed before the terminal was taken are handed.
    PosixProcess(int input_fd, int display_fd, TtyTransport& keys);
    ~PosixProcess() override;
    PosixProcess(const PosixProcess&) = delete;
    PosixProcess& operator=(const PosixProcess&) = delete;

    void start() override;
    void give_back() override;
    void pause() override;

private:
    int input_fd_;
    int display_fd_;
    TtyTransport& keys_;
    bool started_ = false;
};

}  // namespace zarvell::platform::posix
