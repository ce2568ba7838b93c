#include "platform/windows/break_signal.h"

#include <atomic>

namespace zarvell::platform::windows {

namespace {
std::atomic<bool> requested{false};
HANDLE event = nullptr;
}  // namespace

void open_break_signal() {
    if (event == nullptr) event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

void request_break() {
    requested = true;
    if (event != nullptr) SetEvent(event);
}

bool take_break_request() {
    // The event first: a request that comes after the reset sets it again,
    // one that came before is in the flag. At worst the event stays set for
    // a request already taken, and a waiter wakes once for nothing.
    if (event != nullptr) ResetEvent(event);
    return requested.exchange(false);
}

HANDLE break_event() { return event; }

}  // namespace zarvell::platform::windows
