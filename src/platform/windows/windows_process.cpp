#include "platform/windows/windows_process.h"

#include <csignal>

#include "platform/windows/break_signal.h"
#include "platform/windows/console_state.h"
#include "platform/windows/handle_registry.h"
#include "platform/windows/handler_state.h"

namespace zarvell::platform::windows {

namespace {

// The pause before the key of the end sequence is awaited, so that a key
// still held down does not answer it.
constexpr DWORD PAUSE_MS = 200;

// Runs on a thread of its own that the console starts for each event.
BOOL WINAPI on_console_event(DWORD event) {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
        request_break();
        return TRUE;
    }
    // The window closed, a log-off or a shut-down: the process ends now.
    give_console_back();
    close_registered_handles();
    TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
    return TRUE;
}

LONG WINAPI on_crash(EXCEPTION_POINTERS* exception) {
    give_console_back();
    const LPTOP_LEVEL_EXCEPTION_FILTER found = handler_state.filter_found;
    return found != nullptr ? found(exception) : EXCEPTION_CONTINUE_SEARCH;
}

// An abort (std::terminate) is no exception of the system's: the run-time
// raises SIGABRT, which then acts as it would have.
void on_abort(int) {
    give_console_back();
    std::signal(SIGABRT, SIG_DFL);
    std::raise(SIGABRT);
}

}  // namespace

WindowsProcess::WindowsProcess(HANDLE input, HANDLE output) : input_(input), output_(output) {}

WindowsProcess::~WindowsProcess() { give_back(); }

void WindowsProcess::start() {
    if (started_) return;
    started_ = true;
    note_console(input_, output_);
    open_break_signal();
    error_mode_ = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    filter_ = SetUnhandledExceptionFilter(on_crash);
    handler_state.filter_found = filter_;
    abort_found_ = std::signal(SIGABRT, on_abort);
    SetConsoleCtrlHandler(on_console_event, TRUE);
    take_console();
}

void WindowsProcess::give_back() {
    if (!started_) return;
    started_ = false;
    give_console_back();
    SetConsoleCtrlHandler(on_console_event, FALSE);
    SetUnhandledExceptionFilter(filter_);
    if (abort_found_ != SIG_ERR) std::signal(SIGABRT, abort_found_);
    SetErrorMode(error_mode_);
}

void WindowsProcess::pause() { Sleep(PAUSE_MS); }

bool WindowsProcess::window_closes_at_end() {
    if (input_ == INVALID_HANDLE_VALUE || output_ == INVALID_HANDLE_VALUE) return false;
    DWORD attached[2] = {};
    return GetConsoleProcessList(attached, 2) == 1;
}

}  // namespace zarvell::platform::windows
