#pragma once
#include "platform/clock.h"

namespace zarvell::platform::web {

// The browser's local time of day.
class PageClock : public Clock {
public:
    TimeOfDay now() override;
};

}  // namespace zarvell::platform::web
