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
    if (!requested.exchange(false)) return false;
    if (event != nullptr) ResetEvent(event);
    return true;
}

HANDLE break_event() { return event; }

}  // namespace zarvell::platform::windows
