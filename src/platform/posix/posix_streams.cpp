#include "platform/posix/posix_streams.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/bytes.h"
#include "platform/posix/errno_reason.h"
#include "platform/posix/signals.h"
#include "platform/posix/system_calls.h"
#include "platform/posix/wait_ready.h"
#include "platform/posix/write_all.h"

namespace zarvell::platform::posix {

PosixStreams::PosixStreams()
    : stdin_console_(system_calls().isatty(0) == 1), stdout_console_(system_calls().isatty(1) == 1) {}

IoResult PosixStreams::write_stdout(std::span<const std::uint8_t> bytes) {
    const WriteOutcome w = write_all(1, bytes);
    lost_.offered += bytes.size();
    if (w.count == bytes.size()) return {w.count, Reason::ok};
    if (w.error != EPIPE) {
        if (lost_.lost == 0) lost_.cause = w.error != 0 ? std::strerror(w.error) : "nothing was taken";
        lost_.lost += bytes.size() - w.count;
    }
    // A closed pipe (EPIPE, with SIGPIPE ignored) or a full disk is a
    // refusal; only device and medium faults are reported as such.
    const Reason r = w.error != 0 ? reason_from_errno(w.error) : Reason::other;
    return {w.count, is_device_fault(r) ? r : Reason::other};
}

void PosixStreams::write_stderr_line(std::string_view line) {
    std::string text(line);
    text += '\n';
    write_all(2, bytes_of(text));
}

ByteRead PosixStreams::read_stdin_byte() {
    for (;;) {
        if (take_break_request()) return {ByteStatus::brk, 0};
        // Wait on the break's wake pipe too, so a break that comes just
        // before the read is not missed until a byte arrives.
        pollfd waits[2] = {{0, POLLIN, 0}, {break_wake_fd(), POLLIN, 0}};
        if (system_calls().poll(waits, waits[1].fd >= 0 ? 2 : 1, -1) < 0 && errno == EINTR) continue;
        if (waits[1].revents != 0 && !(waits[0].revents != 0)) continue;
        std::uint8_t b = 0;
        const ssize_t n = system_calls().read(0, &b, 1);
        if (n == 1) return {ByteStatus::byte, b};
        // A non-blocking input that another reader emptied first: wait again.
        if (n < 0 && (errno == EINTR || is_try_again(errno))) continue;
        return {ByteStatus::end, 0};
    }
}

}  // namespace zarvell::platform::posix
