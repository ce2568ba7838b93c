#pragma once
#include "platform/reason.h"

namespace zarvell::platform::posix {

// The one place where the operating system's error numbers become reasons.
Reason reason_from_errno(int error);

}  // namespace zarvell::platform::posix
