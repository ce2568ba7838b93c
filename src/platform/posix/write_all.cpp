#include "platform/posix/write_all.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace zarvell::platform::posix {

namespace {

bool is_try_again(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

// False when the descriptor cannot be waited on.
bool wait_writable(int fd) {
    for (;;) {
        pollfd w{fd, POLLOUT, 0};
        const int n = ::poll(&w, 1, -1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || (w.revents & POLLNVAL) != 0) return false;
        // POLLOUT, or an error or hang-up that the next write reports.
        return true;
    }
}

template <typename WriteOnce>
WriteOutcome write_loop(int fd, std::span<const std::uint8_t> bytes, WriteOnce write_once) {
    WriteOutcome out;
    while (out.count < bytes.size()) {
        const ssize_t n = write_once(bytes.subspan(out.count));
        if (n > 0) {
            out.count += static_cast<std::size_t>(n);
            continue;
        }
        if (n == 0) return out;  // taken nothing, refused nothing: a refusal all the same
        const int error = errno;
        if (error == EINTR) continue;
        if (is_try_again(error) && wait_writable(fd)) continue;
        out.error = error;
        return out;
    }
    return out;
}

}  // namespace

WriteOutcome write_all(int fd, std::span<const std::uint8_t> bytes) {
    return write_loop(fd, bytes, [fd](std::span<const std::uint8_t> rest) {
        return ::write(fd, rest.data(), rest.size());
    });
}

WriteOutcome write_all_at(int fd, std::span<const std::uint8_t> bytes, std::int64_t offset) {
    return write_loop(fd, bytes, [fd, &bytes, offset](std::span<const std::uint8_t> rest) {
        const auto done = static_cast<std::int64_t>(bytes.size() - rest.size());
        return ::pwrite(fd, rest.data(), rest.size(), static_cast<off_t>(offset + done));
    });
}

}  // namespace zarvell::platform::posix
