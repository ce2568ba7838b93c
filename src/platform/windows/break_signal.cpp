#include "platform/windows/break_signal.h"

#include "platform/windows/handler_state.h"

namespace zarvell::platform::windows {

namespace {
HandlerState& s = handler_state;
}  // namespace

void open_break_signal() {
    if (s.break_event == nullptr) s.break_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

void request_break() {
    s.break_requested = true;
    if (s.break_event != nullptr) SetEvent(s.break_event);
}

bool take_break_request() {
    // The event first: a request that comes after the reset sets it again,
    // one that came before is in the flag. At worst the event stays set for
    // a request already taken, and a waiter wakes once for nothing.
    if (s.break_event != nullptr) ResetEvent(s.break_event);
    return s.break_requested.exchange(false);
}

HANDLE break_event() { return s.break_event; }

}  // namespace zarvell::platform::windows
