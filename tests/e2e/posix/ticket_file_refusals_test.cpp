// Ticket files the real binary must refuse at the open, before anything is
// written: a FIFO or a socket, and a file another game holds.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "e2e/reported_error.h"
#include "support/run_binary.h"

namespace zarvell {
namespace {

using testing::reported_error;
using testing::run_binary;
using testing::RunOptions;

RunOptions in_folder(const std::string& dir) {
    RunOptions options;
    options.cwd = dir;
    options.timeout_ms = 5000;
    return options;
}

// Enough tickets to fill a pipe many times over.
const std::string MANY_TICKETS = "4000\r";

TEST(TicketFileRefusals, FifoIsNoTicketFile) {
    const std::string dir = testing::make_temp_dir();
    ASSERT_EQ(mkfifo((dir + "/zarvell.dat").c_str(), 0666), 0);
    const auto r = run_binary(MANY_TICKETS, in_folder(dir));
    ASSERT_FALSE(r.timed_out) << "blocked on the FIFO";
    EXPECT_EQ(r.exit_code, 255);
    EXPECT_EQ(reported_error(r.out), "Path/File access error");
}

TEST(TicketFileRefusals, SocketIsNoTicketFile) {
    const std::string dir = testing::make_temp_dir();
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    const std::string path = dir + "/zarvell.dat";
    ASSERT_LT(path.size(), sizeof at.sun_path);
    std::memcpy(at.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(bind(s, reinterpret_cast<const sockaddr*>(&at), sizeof at), 0);
    ASSERT_EQ(listen(s, 1), 0);
    const auto r = run_binary(MANY_TICKETS, in_folder(dir));
    close(s);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 255);
    EXPECT_EQ(reported_error(r.out), "Path/File access error");
}

// Another game, or anyone, holding a lock on the file: a sharing violation,
// whether its lock is exclusive or shared, and the file keeps its bytes.
TEST(TicketFileRefusals, FileLockedByAnotherIsASharingViolation) {
    for (const short type : {F_WRLCK, F_RDLCK}) {
        const std::string dir = testing::make_temp_dir();
        const std::string path = dir + "/zarvell.dat";
        testing::write_file(path, "held by another game");
        const int fd = open(path.c_str(), O_RDWR);
        struct flock lock{};
        lock.l_type = type;
        lock.l_whence = SEEK_SET;
        ASSERT_EQ(fcntl(fd, F_SETLK, &lock), 0);
        const auto r = run_binary("1\r", in_folder(dir));
        close(fd);
        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(r.exit_code, 255);
        EXPECT_EQ(reported_error(r.out), "Permission denied") << (type == F_WRLCK ? "exclusive" : "shared");
        EXPECT_EQ(testing::read_file(path), "held by another game");
    }
}

}  // namespace
}  // namespace zarvell
