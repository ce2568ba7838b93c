/*
 * Both writers share one loop, which hands the unwritten tail to a callback and adds up what was
 * taken; only the system call differs. The count holds on failure too, so it tells how far the
 * bytes got.
 */
#include "platform/posix/write_all.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/system_calls.h"
#include "platform/posix/wait_ready.h"

namespace zarvell::platform::posix {

namespace {

template <typename WriteOnce>
WriteOutcome write_loop(int fd, std::span<const std::uint8_t> bytes, WriteOnce write_once) {
    WriteOutcome out;
    while (out.count < bytes.size()) {
        const ssize_t n = write_once(bytes.subspan(out.count));
        if (n > 0) {
            out.count += static_cast<std::size_t>(n);
            continue;
        }
        // Error stays 0 here, so only a count below the size shows the shortfall.
        if (n == 0) return out;  // taken nothing, refused nothing: a refusal all the same
        // Copied at once, as the poll in wait_ready can overwrite errno.
        const int error = errno;
        if (error == EINTR) continue;
        if (is_try_again(error) && wait_ready(fd, POLLOUT)) continue;
        out.error = error;
        return out;
    }
    return out;
}

}  // namespace

WriteOutcome write_all(int fd, std::span<const std::uint8_t> bytes) {
    return write_loop(fd, bytes, [fd](std::span<const std::uint8_t> rest) {
        return system_calls().write(fd, rest.data(), rest.size());
    });
}

WriteOutcome write_all_at(int fd, std::span<const std::uint8_t> bytes, std::int64_t offset) {
    return write_loop(fd, bytes, [fd, &bytes, offset](std::span<const std::uint8_t> rest) {
        // The rest is the tail of bytes: with 4 of 10 left, 6 are done and the write lands at
        // offset + 6.
        const auto done = static_cast<std::int64_t>(bytes.size() - rest.size());
        return system_calls().pwrite(fd, rest.data(), rest.size(), static_cast<off_t>(offset + done));
    });
}

}  // namespace zarvell::platform::posix
