#pragma once
#include <cstdint>

#include "platform/reason.h"

namespace zarvell {

// The error number a device or medium fault raises, wherever it happens.
std::uint8_t device_fault_error(platform::Reason fault);

}  // namespace zarvell
