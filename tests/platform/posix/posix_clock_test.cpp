#include "platform/posix/posix_clock.h"

#include <time.h>

#include <gtest/gtest.h>

namespace zarvell {
namespace {

// Hundredths since local midnight, straight from the system.
long system_hundredths() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    return ((local.tm_hour * 60L + local.tm_min) * 60 + local.tm_sec) * 100 + ts.tv_nsec / 10000000;
}

TEST(PosixClock, ReadsTheLocalTimeOfDayToTheHundredth) {
    platform::posix::PosixClock clock;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const long before = system_hundredths();
        const platform::TimeOfDay t = clock.now();
        const long after = system_hundredths();
        if (after < before) continue;  // midnight passed between the readings
        EXPECT_GE(t.hundredths, 0);
        EXPECT_LE(t.hundredths, 99);
        const long mine = ((t.hour * 60L + t.minute) * 60 + t.second) * 100 + t.hundredths;
        EXPECT_GE(mine, before);
        EXPECT_LE(mine, after);
        return;
    }
    FAIL() << "the clock went backwards three times";
}

}  // namespace
}  // namespace zarvell
