#include "platform/posix/posix_process.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <csignal>
#include <ctime>

#include "platform/posix/fd_registry.h"
#include "platform/posix/signal_state.h"
#include "platform/posix/signals.h"
#include "platform/posix/system_calls.h"
#include "platform/posix/terminal_modes.h"

namespace zarvell::platform::posix {

namespace {

// The pause before the key of the end sequence is awaited, so that a key
// still held down does not answer it.
constexpr long PAUSE_NS = 200'000'000;

enum class Kind : std::uint8_t { brk, terminate, crash, stop, resume, resize, ignore };

struct Handled {
    int signal;
    Kind kind;
};

constexpr Handled handled[] = {
    {SIGINT, Kind::brk},
    {SIGTERM, Kind::terminate}, {SIGHUP, Kind::terminate}, {SIGUSR1, Kind::terminate},
    {SIGUSR2, Kind::terminate}, {SIGALRM, Kind::terminate},
    {SIGSEGV, Kind::crash}, {SIGBUS, Kind::crash}, {SIGABRT, Kind::crash}, {SIGFPE, Kind::crash},
    {SIGILL, Kind::crash}, {SIGQUIT, Kind::crash}, {SIGTRAP, Kind::crash}, {SIGSYS, Kind::crash},
    {SIGXCPU, Kind::crash},
    {SIGTSTP, Kind::stop},
    {SIGCONT, Kind::resume},
    {SIGWINCH, Kind::resize},
    {SIGPIPE, Kind::ignore}, {SIGXFSZ, Kind::ignore},
};
constexpr std::size_t HANDLED = sizeof handled / sizeof handled[0];
static_assert(HANDLED == HANDLED_SIGNALS, "the noted dispositions have one place per handled signal");

std::size_t index_of(int sig) {
    for (std::size_t i = 0; i < HANDLED; ++i) {
        if (handled[i].signal == sig) return i;
    }
    return HANDLED;
}

void on_break(int) { request_break(); }

void on_terminate(int sig) {
    give_terminal_back_from_signal();
    close_registered_fds();
    system_calls().exit(128 + sig);
}

// The signal goes on to the disposition the program found (the default, or a
// handler such as a sanitizer's): raised again, it arrives as soon as this
// handler returns, and a fault recurs at once.
void on_crash(int sig) {
    give_terminal_back_from_signal();
    const std::size_t i = index_of(sig);
    struct sigaction before = signal_state.noted_actions[i];
    if (before.sa_handler == SIG_IGN) before.sa_handler = SIG_DFL;
    system_calls().sigaction(sig, &before, nullptr);
    system_calls().raise(sig);
}

// SIGSTOP rather than SIGTSTP: the kernel drops a SIGTSTP for a process whose
// group has no job-control parent, and this stop was asked for from outside.
// The continue's own handler takes the terminal again where it runs (before
// the raise returns); only where it does not is it taken here, so that the
// screen is drawn again once.
void on_stop(int) {
    give_terminal_back_from_signal();
    signal_state.resumed = 0;
    system_calls().raise(SIGSTOP);
    if (signal_state.resumed == 0) retake_terminal();
}

void on_resume(int) { retake_terminal(); }

// Noted only: the wait for a key returns, and the display follows the size.
void on_resize(int) { note_resized(); }

using Handler = void (*)(int);

Handler handler_of(Kind kind) {
    switch (kind) {
        case Kind::brk: return on_break;
        case Kind::terminate: return on_terminate;
        case Kind::crash: return on_crash;
        case Kind::stop: return on_stop;
        case Kind::resume: return on_resume;
        case Kind::resize: return on_resize;
        case Kind::ignore: return SIG_IGN;
    }
    return SIG_DFL;
}

void install(std::size_t i) {
    const Handled& h = handled[i];
    signal_state.installed[i] = false;
    if (system_calls().sigaction(h.signal, nullptr, &signal_state.noted_actions[i]) != 0) return;
    // Someone who started the program with a signal ignored (nohup, a
    // background job) keeps it so; a crash is always seen to.
    if (h.kind != Kind::crash && signal_state.noted_actions[i].sa_handler == SIG_IGN) return;
    struct sigaction action{};
    action.sa_handler = handler_of(h.kind);
    sigemptyset(&action.sa_mask);
    // bash's kill sends a stopped job SIGCONT behind the SIGTERM: the end
    // goes first, before the continue could take the terminal again.
    if (h.kind == Kind::terminate) sigaddset(&action.sa_mask, SIGCONT);
    // No SA_RESTART: a read waiting for a key returns at the break.
    action.sa_flags = h.kind == Kind::crash ? static_cast<int>(SA_RESETHAND) : 0;
    signal_state.installed[i] = system_calls().sigaction(h.signal, &action, nullptr) == 0;
}

}  // namespace

PosixProcess::PosixProcess(int input_fd, int display_fd, TtyTransport& keys)
    : input_fd_(input_fd), display_fd_(display_fd), keys_(keys) {}

PosixProcess::~PosixProcess() { give_back(); }

void PosixProcess::start() {
    if (started_) return;
    started_ = true;
    note_terminal(input_fd_);
    note_terminal(display_fd_);
    note_display_fd(display_fd_);
    open_break_wake();
    for (std::size_t i = 0; i < HANDLED; ++i) install(i);
    keys_.keep_typed_ahead(take_terminal(keys_.input_fd()));
}

void PosixProcess::give_back() {
    if (!started_) return;
    started_ = false;
    release_terminal();
    for (std::size_t i = 0; i < HANDLED; ++i) {
        if (signal_state.installed[i]) system_calls().sigaction(handled[i].signal, &signal_state.noted_actions[i], nullptr);
        signal_state.installed[i] = false;
    }
}

void PosixProcess::pause() {
    timespec left{0, PAUSE_NS};
    while (system_calls().nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

}  // namespace zarvell::platform::posix
