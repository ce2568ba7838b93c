#pragma once
#include <cstdint>

#include "platform/reason.h"

namespace zarvell::platform::windows {

// The one place where the system's error codes (GetLastError) become reasons.
Reason reason_from_error(std::uint32_t error);

// A write refused because the disk has no room: a transfer that moved fewer
// bytes than asked, not a refusal.
bool is_out_of_room(std::uint32_t error);

}  // namespace zarvell::platform::windows
