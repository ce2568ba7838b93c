/*
 * Keeps open descriptors in the slot table of signal_state by linear search: registering takes the
 * first free slot, unregistering or closing empties it for reuse.
 */
#include "platform/posix/fd_registry.h"

#include <unistd.h>

#include <csignal>

#include "platform/posix/signal_state.h"
#include "platform/posix/system_calls.h"

namespace zarvell::platform::posix {

namespace {
// A slot holds fd + 1.
constexpr std::sig_atomic_t FREE = 0;
}  // namespace

bool register_fd(int fd) {
    if (fd < 0) return false;
    for (auto& slot : signal_state.fd_slots) {
        if (slot == FREE) {
            slot = fd + 1;
            return true;
        }
    }
    return false;
}

void unregister_fd(int fd) {
    for (auto& slot : signal_state.fd_slots) {
        if (slot == fd + 1) {
            slot = FREE;
            return;
        }
    }
}

void close_registered_fds() {
    for (auto& slot : signal_state.fd_slots) {
        const int fd = slot - 1;
        if (fd < 0) continue;
        // Emptied before the close, so that a nested call arriving during it skips this descriptor
        // instead of closing it twice.
        slot = FREE;
        system_calls().close(fd);
    }
}

}  // namespace zarvell::platform::posix
