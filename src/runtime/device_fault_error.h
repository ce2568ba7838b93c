#pragma once
#include "platform/reason.h"
#include "runtime/error_number.h"

namespace zarvell {

// The error number a device or medium fault raises, wherever it happens.
ErrorNumber device_fault_error(platform::Reason fault);

}  // namespace zarvell
