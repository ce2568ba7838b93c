#include "platform/posix/signal_write.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "support/one_thread.h"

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

int descriptor_seen = -1;
volatile std::sig_atomic_t flags_seen = -1;
void note_flags(int) { flags_seen = fcntl(descriptor_seen, F_GETFL); }

// A signal from outside that comes while the bytes wait is handled once the
// descriptor has its flags again: a handler that ended the process there
// would leave the shell's terminal non-blocking.
TEST(SignalWrite, ASignalThatComesMeanwhileFindsTheFlagsGivenBack) {
    ZARVELL_SKIP_WITHOUT_SECOND_THREAD();
    Pipe p;
    p.fill();
    descriptor_seen = p.fds[1];
    flags_seen = -1;
    struct sigaction action{};
    action.sa_handler = note_flags;
    struct sigaction before{};
    ASSERT_EQ(sigaction(SIGUSR1, &action, &before), 0);
    const pthread_t writer = pthread_self();
    std::thread sender([writer] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pthread_kill(writer, SIGUSR1);
    });
    {
        SignalWrite out(p.fds[1]);
        out.write("given up on");
    }
    sender.join();
    sigaction(SIGUSR1, &before, nullptr);
    ASSERT_NE(flags_seen, -1) << "the signal was never handled";
    EXPECT_EQ(flags_seen & O_NONBLOCK, 0);
}

// A terminal that takes the bytes a little at a time gets all of them.
TEST(SignalWrite, ATerminalThatTakesSomeGetsEveryByte) {
    ZARVELL_SKIP_WITHOUT_SECOND_THREAD();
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
