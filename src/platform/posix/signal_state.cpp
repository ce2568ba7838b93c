/*
 * Storage for the one state object the program shares with its signal handlers.
 */
#include "platform/posix/signal_state.h"

namespace zarvell::platform::posix {

constinit SignalState signal_state{};

}  // namespace zarvell::platform::posix
