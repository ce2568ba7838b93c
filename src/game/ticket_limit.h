#pragma once

namespace zarvell {

// The most tickets one round can hold: the last byte position written,
// 20 x 3355443 = 67108860, is below 2^26, where Single positions still step
// by 4 exactly.
constexpr float MAX_TICKETS = 3355443.0f;

}  // namespace zarvell
