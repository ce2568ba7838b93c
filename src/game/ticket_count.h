#pragma once
#include <cstdint>

#include "game/ticket_file.h"

namespace zarvell {

// The count a round plays: the count asked for, cut to the balance (the
// player buys at most what the balance allows) and to the most one round
// holds. A count equal to either is left alone.
inline float tickets_to_play(float wanted, float money) {
    const float count = wanted > money ? money : wanted;
    return count > MAX_TICKETS ? MAX_TICKETS : count;
}

// The loops of a round stop only when a counter from 1 meets the count, so
// only a count that is a positive whole number once cut can be played; a
// fraction cut away with the rest of a count above the balance or the most
// is no hindrance.
inline bool playable_count(float wanted, float money) {
    const float count = tickets_to_play(wanted, money);
    return count >= 1.0f && count == static_cast<float>(static_cast<std::int32_t>(count));
}

}  // namespace zarvell
