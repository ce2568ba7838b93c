#pragma once
#include "platform/windows/win32.h"

namespace zarvell::platform::windows {

// The console as the program found it and as the program runs it, kept in
// one record that the console's control handler (on a thread of its own) and
// the crash filter can reach: every way the process ends gives it back from
// here.

// Notes the modes, code pages, cursor and attributes of the console behind
// the handles (either may be INVALID_HANDLE_VALUE). Called once at start.
void note_console(HANDLE input, HANDLE output);
// Input as keys: no line editing, no echo, Ctrl-C a key, no mouse events;
// the events of a change of the console's size come too.
void take_console();
// Gives back everything noted. Safe to call again and from any thread.
void give_console_back();

}  // namespace zarvell::platform::windows
