#pragma once
#include "platform/clock.h"

namespace zarvell::platform::windows {

// The local time of day from GetLocalTime, whole hundredths of its
// milliseconds.
class WindowsClock : public Clock {
public:
    TimeOfDay now() override;
};

}  // namespace zarvell::platform::windows
