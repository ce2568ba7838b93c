#include "platform/posix/signals.h"

#include <csignal>

namespace zarvell::platform::posix {

namespace {
volatile std::sig_atomic_t break_requested = 0;
}

bool take_break_request() {
    if (!break_requested) return false;
    break_requested = 0;
    return true;
}

}  // namespace zarvell::platform::posix
