#include "platform/posix/errno_reason.h"

#include <cerrno>

namespace zarvell::platform::posix {

Reason reason_from_errno(int error) {
    switch (error) {
        case 0: return Reason::ok;
        case ENOENT: return Reason::file_not_found;
        case ENOTDIR: return Reason::path_not_found;
        case EMFILE:
        case ENFILE: return Reason::no_free_handle;
        case EACCES:
        case EPERM:
        case EISDIR: return Reason::access_denied;
        case EBUSY:
        case ETXTBSY:
        case EAGAIN:
        case EDEADLK: return Reason::sharing_violation;
        case EDQUOT:
        case EMLINK: return Reason::full_directory;
        case ENAMETOOLONG:
        case EILSEQ:
        case EINVAL: return Reason::bad_name;
        case EROFS: return Reason::write_protected;
        case ENXIO:
        case ENODEV: return Reason::unit_unknown;
        case ENOMEDIUM: return Reason::drive_not_ready;
        case EMEDIUMTYPE: return Reason::media_unknown;
        case EIO: return Reason::write_fault;
        default: return Reason::other;
    }
}

}  // namespace zarvell::platform::posix
