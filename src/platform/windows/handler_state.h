#pragma once
#include <atomic>

#include "platform/windows/win32.h"

namespace zarvell::platform::windows {

// File handles the program owns, for the console's control handler to close.
inline constexpr int HANDLE_REGISTRY_CAPACITY = 256;

// The console as the program found it, noted at start before any handler is
// installed, and only read afterwards.
struct NotedConsole {
    HANDLE input = nullptr;   // null: none
    HANDLE output = nullptr;
    bool input_mode_known = false;
    DWORD input_mode = 0;
    bool output_mode_known = false;
    DWORD output_mode = 0;
    UINT input_code_page = 0;  // 0: not known
    UINT output_code_page = 0;
    bool cursor_known = false;
    CONSOLE_CURSOR_INFO cursor{};
    bool attributes_known = false;
    WORD attributes = 0;
};

// Everything that the console's control handler, the crash filter and the
// abort handler may touch, in one place. The control handler runs on a
// thread of its own that the console starts for each event, at any moment of
// the program; the crash filter and the abort handler run on whichever thread
// failed. So each field is atomic, or written only before the handlers are
// installed and read by them afterwards. Nothing here allocates or locks.
// Constant initialised: valid before any constructor has run.
struct HandlerState {
    // break_signal.cpp: set by the control handler at Ctrl-C or Ctrl-Break,
    // taken at the next read of a key or of standard input.
    std::atomic<bool> break_requested{false};
    // break_signal.cpp: set with it, for readers to wait on; made once at
    // start, before the handler is installed. Null until then.
    HANDLE break_event = nullptr;

    // handle_registry.cpp: the program's file handles, each slot one handle
    // or null, claimed and freed with compare-and-swap.
    std::atomic<HANDLE> handles[HANDLE_REGISTRY_CAPACITY] = {};

    // console_state.cpp: the console as found, and whether the program holds
    // it (its modes changed), so that it is given back once.
    NotedConsole noted{};
    std::atomic<bool> console_taken{false};

    // windows_process.cpp: the crash filter that was there before the
    // program's, which the program's passes the crash on to.
    LPTOP_LEVEL_EXCEPTION_FILTER filter_found = nullptr;
};

extern HandlerState handler_state;

}  // namespace zarvell::platform::windows
