#include "fakes/draw_schedule.h"

#include <cstdio>
#include <stdexcept>

#include "fakes/fake_io.h"
#include "random/random_source.h"

namespace zarvell::fakes {

std::deque<platform::TimeOfDay> readings_for_draws(const std::vector<int>& numbers) {
    FakeClock clock;
    RandomSource source(clock);
    std::deque<platform::TimeOfDay> readings;
    // Walk the day from noon in steps of a hundredth; every reseed interval of
    // the afternoon is met, and the low byte decides among them.
    for (const int wanted : numbers) {
        const std::uint32_t before = source.state();
        bool found = false;
        for (int n = 4320000; n < 8640000 && !found; n += 7) {
            clock.time = {n / 360000, n / 6000 % 60, n / 100 % 60, n % 100};
            source.set_state(before);
            if (static_cast<int>(source.draw_number()) == wanted) {
                readings.push_back(clock.time);
                found = true;
            }
        }
        if (!found) throw std::runtime_error("no reading draws the number");
    }
    return readings;
}

std::string clock_where_the_first_ticket_wins(int step) {
    std::string list;
    for (const platform::TimeOfDay& t : readings_for_draws({1, 2, 3, 4, 5, 1, 2, 3, 4, 5})) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%02d,", t.hour, t.minute, t.second, t.hundredths);
        list += buf;
    }
    list.back() = '+';
    return list + std::to_string(step);
}

}  // namespace zarvell::fakes
