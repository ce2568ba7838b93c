#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace zarvell::fakes {

// Clock readings that make a run's draws give the wanted numbers, in order,
// starting from the first draw of a run. Found by search, as a player could.
std::deque<platform::TimeOfDay> readings_for_draws(const std::vector<int>& numbers);

// The clock as the clock shim takes it ("hh:mm:ss.cc,...+step"): readings
// under which the first ticket of the first round wins the prize, so that the
// balance covers a round of 10^5, then a clock that moves on by `step`
// hundredths per reading.
std::string clock_where_the_first_ticket_wins(int step);

}  // namespace zarvell::fakes
