#include "platform/posix/posix_clock.h"

#include <time.h>

#include "platform/posix/system_calls.h"

namespace zarvell::platform::posix {

TimeOfDay PosixClock::now() {
    // One reading of the clock, broken down as local time: all four fields
    // belong to the same instant.
    timespec instant{};
    system_calls().clock_gettime(CLOCK_REALTIME, &instant);
    tm local{};
    if (system_calls().localtime_r(&instant.tv_sec, &local) == nullptr) return {};
    // A leap second reads as the last second of its minute.
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    return {local.tm_hour, local.tm_min, second, static_cast<int>(instant.tv_nsec / 10000000)};
}

}  // namespace zarvell::platform::posix
