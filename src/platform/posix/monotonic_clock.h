#pragma once
#include <cstdint>

namespace zarvell::platform::posix {

// Milliseconds on the clock that only goes forward, for the bounded waits.
// Async-signal-safe: one clock_gettime through the system-call table.
std::int64_t monotonic_ms();

}  // namespace zarvell::platform::posix
