#pragma once
#include <deque>
#include <vector>

#include "platform/clock.h"

namespace zarvell::fakes {

// Clock readings that make a run's draws give the wanted numbers, in order,
// starting from the first draw of a run. Found by search, as a player could.
std::deque<platform::TimeOfDay> readings_for_draws(const std::vector<int>& numbers);

}  // namespace zarvell::fakes
