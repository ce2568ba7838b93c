/*
 * Turns a platform fault into a run-time error number with one switch, several faults to one
 * number; it keeps no state and leaves the raising to its caller.
 */
#include "runtime/device_fault_error.h"

namespace zarvell {

ErrorNumber device_fault_error(platform::Reason fault) {
    using platform::Reason;
    switch (fault) {
        case Reason::sharing_violation: return ErrorNumber::permission_denied;
        case Reason::write_protected: return ErrorNumber::permission_denied;
        case Reason::unit_unknown: return ErrorNumber::device_unavailable;
        case Reason::drive_not_ready: return ErrorNumber::disk_not_ready;
        case Reason::media_unknown: return ErrorNumber::disk_media_error;
        case Reason::out_of_paper: return ErrorNumber::out_of_paper;
        case Reason::write_fault: return ErrorNumber::device_fault;
        case Reason::device_not_ready: return ErrorNumber::device_timeout;
        // Reasons without a case above end here: Reason::device_fault gives device_io_error, while
        // write_fault is the one that gives device_fault.
        default: return ErrorNumber::device_io_error;
    }
}

}  // namespace zarvell
