#include "runtime/device_fault_error.h"

namespace zarvell {

std::uint8_t device_fault_error(platform::Reason fault) {
    using platform::Reason;
    switch (fault) {
        case Reason::sharing_violation: return 70;
        case Reason::write_protected: return 70;
        case Reason::unit_unknown: return 68;
        case Reason::drive_not_ready: return 71;
        case Reason::media_unknown: return 72;
        case Reason::out_of_paper: return 27;
        case Reason::write_fault: return 25;
        case Reason::device_not_ready: return 24;
        default: return 57;
    }
}

}  // namespace zarvell
