#pragma once
#include "platform/reason.h"

namespace zarvell::platform::posix {

// The one place where the operating system's error numbers become reasons.
Reason reason_from_errno(int error);

// A write refused because the medium or the quota has no room: a transfer
// that moved fewer bytes than asked, not a refusal.
bool is_out_of_room(int error);

}  // namespace zarvell::platform::posix
