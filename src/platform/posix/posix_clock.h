#pragma once
#include "platform/clock.h"

namespace zarvell::platform::posix {

// The local time of day from the system's real-time clock.
class PosixClock : public Clock {
public:
    TimeOfDay now() override;
};

}  // namespace zarvell::platform::posix
