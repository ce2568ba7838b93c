#pragma once
#include "platform/windows/win32.h"

namespace zarvell::platform::windows {

// The file handles the program owns, kept where the console's control handler
// can reach them: when the console ends the process (its window closed, the
// user logged off), they are closed on the way out. Plain atomic stores into
// a fixed table, so the handler may run at any moment.
bool register_handle(HANDLE handle);
void unregister_handle(HANDLE handle);
void close_registered_handles();

}  // namespace zarvell::platform::windows
