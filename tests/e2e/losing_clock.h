#pragma once
#include "support/run_binary.h"

namespace zarvell::testing {

// The game's clock fixed by the clock shim where a round of 5000 tickets is
// lost, so that it ends in one round with game over.
inline RunOptions losing_clock() {
    RunOptions options;
    options.preload = ZARVELL_CLOCK_SHIM;
    options.env["ZARVELL_TEST_CLOCK"] = "15:00:00.00+3";
    options.timeout_ms = 20000;
    return options;
}

}  // namespace zarvell::testing
