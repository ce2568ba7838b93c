// Draws five numbers on the system's clock and prints them, one blank after
// each: a program that shows what time of day a process was given.
#include <cstdio>

#include "platform/posix/posix_clock.h"
#include "random/random_source.h"

int main() {
    zarvell::platform::posix::PosixClock clock;
    zarvell::RandomSource source{clock};
    for (int k = 0; k < 5; ++k) std::printf("%d ", static_cast<int>(source.draw_number()));
    std::printf("\n");
    return 0;
}
