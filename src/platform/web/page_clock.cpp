#include "platform/web/page_clock.h"

#include <emscripten.h>

// The hundredths since local midnight of one reading of the clock, so that
// all four fields come from the same instant; the milliseconds are cut to
// whole hundredths elapsed.
EM_JS(int, page_hundredths_since_midnight, (), {
    const now = new Date();
    return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 100 +
           Math.floor(now.getMilliseconds() / 10);
});

namespace zarvell::platform::web {

TimeOfDay PageClock::now() {
    const int n = page_hundredths_since_midnight();
    const int seconds = n / 100;
    return {seconds / 3600, seconds / 60 % 60, seconds % 60, n % 100};
}

}  // namespace zarvell::platform::web
