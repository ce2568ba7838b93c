#pragma once

namespace zarvell::platform {

// The local time of day, all four fields from one instant.
struct TimeOfDay {
    int hour = 0;        // 0..23
    int minute = 0;      // 0..59
    int second = 0;      // 0..59
    int hundredths = 0;  // 0..99, whole hundredths elapsed in the second
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual TimeOfDay now() = 0;
};

}  // namespace zarvell::platform
