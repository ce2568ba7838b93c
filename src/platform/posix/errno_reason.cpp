#include "platform/posix/errno_reason.h"

#include <cerrno>

namespace zarvell::platform::posix {

namespace {

struct Entry {
    int error;
    Reason reason;
};

// ENOENT says only that something of the path is missing: the file system
// tells a missing directory apart by looking at the parent.
constexpr Entry TABLE[] = {
    {0, Reason::ok},
    {ENOENT, Reason::file_not_found},
    {ENOTDIR, Reason::path_not_found},
    {ELOOP, Reason::path_not_found},
    {EMFILE, Reason::no_free_handle},
    {ENFILE, Reason::no_free_handle},
    {EACCES, Reason::access_denied},
    {EPERM, Reason::access_denied},
    {EISDIR, Reason::access_denied},
    {EBADF, Reason::access_denied},  // a transfer the open's access does not allow
    {ETXTBSY, Reason::sharing_violation},
    {EBUSY, Reason::sharing_violation},
    {EAGAIN, Reason::sharing_violation},  // a lock held by another
    {EDEADLK, Reason::sharing_violation},
    // No directory entry or inode could be made.
    {ENOSPC, Reason::full_directory},
    {EDQUOT, Reason::full_directory},
    {EMLINK, Reason::full_directory},
    {ENAMETOOLONG, Reason::bad_name},
    {EILSEQ, Reason::bad_name},
    {EINVAL, Reason::bad_name},
    {EROFS, Reason::write_protected},
    {ENXIO, Reason::unit_unknown},
    {ENODEV, Reason::unit_unknown},
    {ENOMEDIUM, Reason::drive_not_ready},
    {EMEDIUMTYPE, Reason::media_unknown},
    {ETIMEDOUT, Reason::device_not_ready},
    {EIO, Reason::device_fault},
};

}  // namespace

Reason reason_from_errno(int error) {
    for (const Entry& e : TABLE)
        if (e.error == error) return e.reason;
    return Reason::other;
}

bool is_out_of_room(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

}  // namespace zarvell::platform::posix
