#include "platform/posix/posix_clock.h"

#include <time.h>

#include <gtest/gtest.h>

#include "platform/posix/system_calls.h"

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

// One instant, 23:59:60.999 local time: the leap second reads as the last
// second of its minute, the hundredths are cut, not rounded.
TEST(PosixClock, LeapSecondIsTheLastSecondOfItsMinute) {
    platform::posix::SystemCalls calls = platform::posix::real_system_calls();
    calls.clock_gettime = [](clockid_t, timespec* instant) {
        *instant = {1000, 999'999'999};
        return 0;
    };
    calls.localtime_r = [](const time_t* seconds, tm* local) {
        *local = {};
        if (*seconds != 1000) return static_cast<tm*>(nullptr);
        local->tm_hour = 23;
        local->tm_min = 59;
        local->tm_sec = 60;
        return local;
    };
    platform::posix::PosixClock clock;
    {
        const platform::posix::SystemCallsOverride in_force(calls);
        const platform::TimeOfDay t = clock.now();
        EXPECT_EQ(t.hour, 23);
        EXPECT_EQ(t.minute, 59);
        EXPECT_EQ(t.second, 59);
        EXPECT_EQ(t.hundredths, 99);
        // A time that cannot be broken down is midnight.
        calls.localtime_r = [](const time_t*, tm*) { return static_cast<tm*>(nullptr); };
        const platform::TimeOfDay none = clock.now();
        EXPECT_EQ(none.hour * 60 * 60 * 100 + none.minute * 60 * 100 + none.second * 100 + none.hundredths, 0);
    }
    // Given back: the real clock again.
    EXPECT_EQ(&platform::posix::system_calls(), &platform::posix::real_system_calls());
}

}  // namespace
}  // namespace zarvell
