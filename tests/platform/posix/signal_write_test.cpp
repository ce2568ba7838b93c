#include "platform/posix/signal_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace zarvell {
namespace {

using platform::posix::SignalWrite;

struct Pipe {
    int fds[2] = {-1, -1};
    Pipe() {
        if (pipe(fds) == 0) fcntl(fds[1], F_SETPIPE_SZ, 4096);
    }
    ~Pipe() {
        for (const int fd : fds) {
            if (fd >= 0) close(fd);
        }
    }
    int flags() const { return fcntl(fds[1], F_GETFL); }
    // Fills the pipe to the last byte, blocking as it was.
    void fill() const {
        fcntl(fds[1], F_SETFL, flags() | O_NONBLOCK);
        const std::string block(4096, 'x');
        while (write(fds[1], block.data(), block.size()) > 0) {
        }
        fcntl(fds[1], F_SETFL, flags() & ~O_NONBLOCK);
    }
};

// A reader that stopped: the bytes are given up on, the descriptor keeps
// the flags it had (blocking, as the shell that shares it expects).
TEST(SignalWrite, ATerminalThatTakesNothingIsGivenUpOnAndKeepsItsFlags) {
    Pipe p;
    p.fill();
    const int before = p.flags();
    {
        SignalWrite out(p.fds[1]);
        out.write("give the screen back");
        out.write("and the cursor");
    }
    EXPECT_EQ(p.flags(), before);
    EXPECT_EQ(before & O_NONBLOCK, 0);
}

// A terminal that takes the bytes a little at a time gets all of them.
TEST(SignalWrite, ATerminalThatTakesSomeGetsEveryByte) {
    Pipe p;
    const std::string bytes(3 * 4096, 'b');  // three times what the pipe holds
    std::string got;
    std::thread reader([&] {
        char buf[512];
        for (ssize_t n; got.size() < bytes.size() && (n = read(p.fds[0], buf, sizeof buf)) > 0;) got.append(buf, n);
    });
    {
        SignalWrite out(p.fds[1]);
        out.write(bytes);
    }
    close(p.fds[1]);  // a reader short of bytes ends
    p.fds[1] = -1;
    reader.join();
    EXPECT_EQ(got, bytes);
}

}  // namespace
}  // namespace zarvell
