// Reads the Windows clock three times and prints each reading's hundredths,
// one blank after each: the runs under Wine learn from it which of Wine's
// clock calls the program's readings are.
#include <cstdio>

#include "platform/windows/windows_clock.h"

int main() {
    zarvell::platform::windows::WindowsClock clock;
    for (int k = 0; k < 3; ++k) {
        const zarvell::platform::TimeOfDay t = clock.now();
        std::printf("%d ", (t.second * 100) + t.hundredths);
    }
    std::printf("\n");
    return 0;
}
