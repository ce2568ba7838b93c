/*
 * Keeps handles in a fixed table of atomic slots, null meaning free; registering claims the first
 * free slot and returns false when none is left.
 */
#include "platform/windows/handle_registry.h"

#include "platform/windows/handler_state.h"

namespace zarvell::platform::windows {

namespace {
auto& handles = handler_state.handles;
}  // namespace

bool register_handle(HANDLE handle) {
    for (auto& slot : handles) {
        HANDLE empty = nullptr;
        if (slot.compare_exchange_strong(empty, handle)) return true;
    }
    return false;
}

void unregister_handle(HANDLE handle) {
    for (auto& slot : handles) {
        HANDLE mine = handle;
        if (slot.compare_exchange_strong(mine, nullptr)) return;
    }
}

void close_registered_handles() {
    for (auto& slot : handles) {
        // The slot is emptied before the close, so two callers cannot both close its handle.
        const HANDLE h = slot.exchange(nullptr);
        if (h != nullptr) CloseHandle(h);
    }
}

}  // namespace zarvell::platform::windows
