#pragma once

namespace zarvell::platform::posix {

enum class LockOutcome { held, held_by_another, no_locks_here };

// An advisory lock on the whole file, held by this open of it until it is
// closed, so that two games in one folder cannot share a ticket file. A file
// opened for writing is locked exclusively; one that can only be read takes a
// shared lock, which keeps writers out and lets other readers in. It never
// waits. A file system without locks is `no_locks_here`.
LockOutcome lock_file(int fd, bool for_writing);

}  // namespace zarvell::platform::posix
