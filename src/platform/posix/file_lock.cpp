#include "platform/posix/file_lock.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/posix/system_calls.h"

namespace zarvell::platform::posix {

namespace {

// A lock of the open file description: it stays while this descriptor is
// open, whatever else the process opens and closes on the same file.
#ifdef F_OFD_SETLK
constexpr int SET_LOCK = F_OFD_SETLK;
#else
constexpr int SET_LOCK = F_SETLK;
#endif

}  // namespace

LockOutcome lock_file(int fd, bool for_writing) {
    struct flock lock{};
    lock.l_type = static_cast<short>(for_writing ? F_WRLCK : F_RDLCK);
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // to the end, however far it grows
    for (;;) {
        if (system_calls().fcntl_lock(fd, SET_LOCK, &lock) == 0) return LockOutcome::held;
        if (errno == EINTR) continue;
        if (errno == EACCES || errno == EAGAIN) return LockOutcome::held_by_another;
        // ENOLCK, EOPNOTSUPP, EINVAL, ENOSYS: the file system keeps no locks.
        return LockOutcome::no_locks_here;
    }
}

}  // namespace zarvell::platform::posix
