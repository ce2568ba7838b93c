#pragma once
#include "platform/process.h"
#include "platform/windows/win32.h"

namespace zarvell::platform::windows {

// The process and its console. `start` notes the console's modes, code
// pages, cursor and attributes, takes its input as keys for the whole run,
// and installs:
// - a console control handler: Ctrl-C and Ctrl-Break sent as events are the
//   break, taken at the next read of a key or of standard input; when the
//   console ends the process (its window closed, log-off, shut-down), the
//   console is given back, the program's files are closed, and the process
//   ends with STATUS_CONTROL_C_EXIT, as Windows ends console programs then;
// - a filter for unhandled exceptions (a crash), and a handler for SIGABRT
//   (an abort): the console is given back and the crash goes on as it would
//   have;
// - the error mode that reports a drive's or a medium's fault to the program
//   instead of asking the user.
class WindowsProcess : public Process {
public:
    // input, output: the console's input buffer and screen buffer, or
    // INVALID_HANDLE_VALUE.
    WindowsProcess(HANDLE input, HANDLE output);
    ~WindowsProcess() override;
    WindowsProcess(const WindowsProcess&) = delete;
    WindowsProcess& operator=(const WindowsProcess&) = delete;

    void start() override;
    void give_back() override;
    void pause() override;
    // When the program is the only one on its console: the console was made
    // for it (it was started from the desktop, or with a console of its own)
    // and its window goes with it. Started from a shell, the shell is there
    // too.
    bool window_closes_at_end() override;

private:
    HANDLE input_;
    HANDLE output_;
    bool started_ = false;
    UINT error_mode_ = 0;
    LPTOP_LEVEL_EXCEPTION_FILTER filter_ = nullptr;
    void (*abort_found_)(int) = nullptr;
};

}  // namespace zarvell::platform::windows
