/*
 * Turns one clock reading into whole milliseconds, dropping the remainder: 2 s and 1,999,999 ns
 * give 2001.
 */
#include "platform/posix/monotonic_clock.h"

#include <time.h>

#include "platform/posix/system_calls.h"

namespace zarvell::platform::posix {

std::int64_t monotonic_ms() {
    timespec now{};
    system_calls().clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

}  // namespace zarvell::platform::posix
