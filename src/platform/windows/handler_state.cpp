/*
 * Defines the one record the program shares with its handlers.
 */
#include "platform/windows/handler_state.h"

namespace zarvell::platform::windows {

constinit HandlerState handler_state;

}  // namespace zarvell::platform::windows
