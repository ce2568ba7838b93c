#pragma once
#include "platform/windows/win32.h"

namespace zarvell::platform::windows {

// The break from the console (Ctrl-Break, or Ctrl-C sent as an event): noted
// by the control handler on its own thread, taken at the next read of a key
// or of standard input.

// Made once at start, before the handler is installed.
void open_break_signal();
// Called by the control handler.
void request_break();
// True once after a break was requested.
bool take_break_request();
// An event that is set when a break is requested, for readers to wait on;
// woken, they take the request (and may find it taken already). Null before
// `open_break_signal`.
HANDLE break_event();

}  // namespace zarvell::platform::windows
