#pragma once
#include <sys/types.h>
#include <termios.h>

#include <array>
#include <csignal>
#include <cstddef>

#include "platform/posix/fd_registry.h"

namespace zarvell::platform::posix {

// Signals the process handles (the table in posix_process.cpp).
inline constexpr std::size_t HANDLED_SIGNALS = 20;
// Terminals noted: standard input and the display, when they differ.
inline constexpr int NOTED_TERMINALS = 2;

// Bytes a handler writes as they are. Two copies: the one in use stays whole
// while the other is written, and the switch is one store, so a handler never
// sees half of a change.
template <std::size_t N>
struct KeptBytes {
    std::array<char, N> bytes{};
    std::size_t size = 0;
    // The terminal's size they were made for; 0: any.
    int columns = 0;
    int rows = 0;
};
// What gives the screen back at an end.
using HandBack = KeptBytes<128>;
// What shows the screen again after a stop: room for the key line of the
// widest text area.
using TakeBack = KeptBytes<1024>;

struct NotedTerminal {
    int fd = -1;
    dev_t device = 0;
    termios original{};
    termios raw{};
};

// Everything the signal handlers may touch, in one place. A handler may run
// between any two instructions of the program, so each field is a
// `volatile std::sig_atomic_t`, a fixed array of them, or one written only
// before the handlers are installed (or while they are being put back) and
// read by them afterwards. Nothing here allocates or locks. Constant
// initialised: valid before any constructor has run.
struct SignalState {
    // signals.cpp: set by the SIGINT handler, taken at the next read of input.
    volatile std::sig_atomic_t break_requested = 0;
    // signals.cpp: the break's wake pipe, read end and write end; -1 until
    // made. The handler writes one byte to the write end.
    volatile std::sig_atomic_t wake_read = -1;
    volatile std::sig_atomic_t wake_write = -1;

    // fd_registry.cpp: each slot holds a descriptor + 1, 0 when free, so the
    // zero-initialised table is empty from the first instant.
    volatile std::sig_atomic_t fd_slots[FD_REGISTRY_CAPACITY] = {};

    // terminal_modes.cpp: the terminals' modes as found and as run, noted
    // at start before the handlers exist; `noted_count` of them are valid.
    NotedTerminal noted[NOTED_TERMINALS] = {};
    volatile std::sig_atomic_t noted_count = 0;
    // terminal_modes.cpp: the program holds the terminals in raw mode, so a
    // resume after a stop takes them again.
    volatile std::sig_atomic_t held = 0;
    // terminal_modes.cpp: where the bytes that give the screen back go; -1
    // for none.
    volatile std::sig_atomic_t display_fd = -1;
    // terminal_modes.cpp: the display has written something, so the screen
    // has something to give back.
    volatile std::sig_atomic_t display_used = 0;
    // terminal_modes.cpp: the cursor as the display last set it: hidden, and
    // its DECSCUSR shape (0: the terminal's default).
    volatile std::sig_atomic_t cursor_hidden = 0;
    volatile std::sig_atomic_t cursor_shape = 0;
    // terminal_modes.cpp: what gives the screen back (the cursor as found,
    // the rows the display owns cleared), kept up to date by the display;
    // `hand_back_in_use` picks the whole copy.
    HandBack hand_back[2] = {};
    volatile std::sig_atomic_t hand_back_in_use = 0;
    // terminal_modes.cpp: what shows the screen again when a stop is over
    // (the rows the display owns, the cursor's place), likewise.
    TakeBack take_back[2] = {};
    volatile std::sig_atomic_t take_back_in_use = 0;
    // terminal_modes.cpp: set when a resume took the terminal again.
    volatile std::sig_atomic_t resumed = 0;
    // terminal_modes.cpp: counts of the resumes and of the terminal's
    // resizes, which the display compares with those it has seen: each
    // moved the cursor where the display does not know.
    volatile std::sig_atomic_t resumes = 0;
    volatile std::sig_atomic_t resizes = 0;
    // terminal_modes.cpp: the cursor position reports still to come from the
    // terminal's input, and that input; an end drops them.
    volatile std::sig_atomic_t answers_outstanding = 0;
    volatile std::sig_atomic_t answers_fd = -1;

    // posix_process.cpp: the dispositions as the program found them, noted
    // as each handler is installed; the crash handler passes a signal on to
    // its own. `installed` marks the ones to put back at the end.
    struct sigaction noted_actions[HANDLED_SIGNALS] = {};
    bool installed[HANDLED_SIGNALS] = {};
};

extern SignalState signal_state;

}  // namespace zarvell::platform::posix
