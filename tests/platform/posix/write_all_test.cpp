#include "platform/posix/write_all.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "platform/posix/tty_transport.h"
#include "support/late_reader.h"
#include "support/one_thread.h"
#include "support/run_binary.h"

namespace zarvell {
namespace {

using platform::posix::write_all;
using platform::posix::write_all_at;
using testing::LateReader;

std::vector<std::uint8_t> pattern(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return bytes;
}

// A non-blocking pipe far smaller than the bytes, read only after a while:
// "try again" is waited out, nothing is lost or reordered.
TEST(WriteAll, NonBlockingPipeWithALateReaderGetsEveryByte) {
    ZARVELL_SKIP_WITHOUT_SECOND_THREAD();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fcntl(fds[1], F_SETPIPE_SZ, 4096);
    ASSERT_EQ(fcntl(fds[1], F_SETFL, O_NONBLOCK), 0);
    const auto bytes = pattern(300000);
    LateReader reader(fds[0], bytes.size());
    const auto w = write_all(fds[1], bytes);
    close(fds[1]);
    EXPECT_EQ(reader.got(), bytes);
    close(fds[0]);
    EXPECT_EQ(w.count, bytes.size());
    EXPECT_EQ(w.error, 0);
}

// The screen's terminal set non-blocking by the program on its other side.
TEST(WriteAll, NonBlockingTerminalGetsTheWholeScreen) {
    ZARVELL_SKIP_WITHOUT_SECOND_THREAD();
    int master = -1;
    int slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios t{};
    tcgetattr(slave, &t);
    cfmakeraw(&t);
    tcsetattr(slave, TCSANOW, &t);
    ASSERT_EQ(fcntl(slave, F_SETFL, O_NONBLOCK), 0);
    const auto bytes = pattern(100000);
    LateReader reader(master, bytes.size());
    platform::posix::TtyTransport tty(-1, slave);
    tty.write({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    EXPECT_EQ(reader.got(), bytes);
    close(slave);
    close(master);
}

// A pipe nobody reads any more refuses; the count says how much went.
TEST(WriteAll, ClosedPipeIsARefusal) {
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);
    const auto w = write_all(fds[1], pattern(10));
    close(fds[1]);
    std::signal(SIGPIPE, previous);
    EXPECT_EQ(w.count, 0u);
    EXPECT_EQ(w.error, EPIPE);
}

TEST(WriteAll, AtAnOffsetLeavesTheRestOfTheFile) {
    const std::string path = testing::make_temp_dir() + "/f";
    testing::write_file(path, "abcdefgh");
    const int fd = open(path.c_str(), O_RDWR);
    const std::uint8_t xy[] = {'X', 'Y'};
    const auto w = write_all_at(fd, xy, 3);
    close(fd);
    EXPECT_EQ(w.count, 2u);
    EXPECT_EQ(testing::read_file(path), "abcXYfgh");
}

}  // namespace
}  // namespace zarvell
