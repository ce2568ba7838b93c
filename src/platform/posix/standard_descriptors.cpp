#include "platform/posix/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/system_calls.h"

namespace zarvell::platform::posix {

namespace {

constexpr int DIRECTIONS[] = {O_RDONLY, O_WRONLY, O_WRONLY};  // by descriptor

bool is_closed(int fd) { return system_calls().fcntl(fd, F_GETFD, 0) < 0 && errno == EBADF; }

}  // namespace

void open_missing_standard_descriptors() {
    for (int fd = 0; fd < 3; ++fd) {
        if (!is_closed(fd)) continue;
        // The lowest free descriptor is this one, as the ones before it are
        // open by now. Without a null device it stays closed.
        int got = -1;
        do got = system_calls().open("/dev/null", DIRECTIONS[fd] | O_NOCTTY, 0);
        while (got < 0 && errno == EINTR);
        if (got >= 0 && got != fd) {
            system_calls().dup2(got, fd);
            system_calls().close(got);
        }
    }
}

}  // namespace zarvell::platform::posix
