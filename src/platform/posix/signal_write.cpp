#include "platform/posix/signal_write.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/monotonic_clock.h"
#include "platform/posix/system_calls.h"
#include "platform/posix/wait_ready.h"

namespace zarvell::platform::posix {

namespace {

// How long an end may wait for a terminal that takes its bytes slowly: long
// enough for a loaded machine, short enough not to be seen as a hang.
constexpr long GIVE_UP_AFTER_MS = 250;

// Every signal but the faults the program's own code raises, which must act
// at once.
sigset_t signals_from_outside() {
    sigset_t set;
    sigfillset(&set);
    for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT}) sigdelset(&set, fault);
    return set;
}

}  // namespace

SignalWrite::SignalWrite(int fd) : fd_(fd) {
    const sigset_t outside = signals_from_outside();
    system_calls().sigprocmask(SIG_BLOCK, &outside, &mask_before_);
    flags_ = fd < 0 ? -1 : system_calls().fcntl(fd, F_GETFL, 0);
    if (flags_ >= 0 && (flags_ & O_NONBLOCK) == 0) system_calls().fcntl(fd_, F_SETFL, flags_ | O_NONBLOCK);
    deadline_ms_ = monotonic_ms() + GIVE_UP_AFTER_MS;
}

SignalWrite::~SignalWrite() {
    if (flags_ >= 0 && (flags_ & O_NONBLOCK) == 0) system_calls().fcntl(fd_, F_SETFL, flags_);
    system_calls().sigprocmask(SIG_SETMASK, &mask_before_, nullptr);
}

int SignalWrite::time_left_ms() const {
    const std::int64_t left = deadline_ms_ - monotonic_ms();
    return left > 0 ? static_cast<int>(left) : 0;
}

void SignalWrite::write(std::string_view bytes) {
    // Without its flags the descriptor could block: nothing is written then.
    if (flags_ < 0) given_up_ = true;
    while (!given_up_ && !bytes.empty()) {
        const ssize_t n = system_calls().write(fd_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && is_try_again(errno)) {
            const int wait = time_left_ms();
            pollfd p{fd_, POLLOUT, 0};
            if (wait > 0 && system_calls().poll(&p, 1, wait) >= 0) continue;
            if (wait > 0 && errno == EINTR) continue;
        }
        // Refused, or not taken in time: what is left stays unwritten.
        given_up_ = true;
    }
}

}  // namespace zarvell::platform::posix
