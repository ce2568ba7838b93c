#pragma once

namespace zarvell::platform::posix {

// The file descriptors the program owns (its open files), kept where a signal
// handler can reach them: a termination signal closes them all before the
// process ends. Registering and unregistering are plain stores into a fixed
// table, so a signal may come at any moment; `close_registered_fds` is
// async-signal-safe.
//
// The file system registers a descriptor right after opening it and
// unregisters it right before closing it.
inline constexpr int FD_REGISTRY_CAPACITY = 256;

// False when the table is full (the descriptor is then simply not closed by a
// signal; the end of the process closes it all the same).
bool register_fd(int fd);
void unregister_fd(int fd);
void close_registered_fds();

}  // namespace zarvell::platform::posix
