#include "platform/windows/windows_clock.h"

#include "platform/windows/win32.h"

namespace zarvell::platform::windows {

TimeOfDay WindowsClock::now() {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    // A leap second reads as the last second of its minute.
    const int second = t.wSecond > 59 ? 59 : t.wSecond;
    return {t.wHour, t.wMinute, second, t.wMilliseconds / 10};
}

}  // namespace zarvell::platform::windows
