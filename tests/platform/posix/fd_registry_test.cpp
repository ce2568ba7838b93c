/*
 * Checks, with real pipes and with made-up numbers, that the descriptor registry closes what is
 * still registered and refuses more than its capacity. The table is shared by the tests, so each
 * one leaves it empty.
 */
#include "platform/posix/fd_registry.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

namespace zarvell::platform::posix {
namespace {

bool is_open(int fd) { return fcntl(fd, F_GETFD) != -1; }

TEST(FdRegistry, ClosesWhatIsRegisteredAndNothingElse) {
    int a[2];
    int b[2];
    ASSERT_EQ(pipe(a), 0);
    ASSERT_EQ(pipe(b), 0);
    EXPECT_TRUE(register_fd(a[0]));
    EXPECT_TRUE(register_fd(a[1]));
    EXPECT_TRUE(register_fd(b[0]));
    unregister_fd(b[0]);  // closed by its owner, as the file system does
    close_registered_fds();
    EXPECT_FALSE(is_open(a[0]));
    EXPECT_FALSE(is_open(a[1]));
    // b[0] survives because it was taken out, b[1] because it was never put in.
    EXPECT_TRUE(is_open(b[0]));
    EXPECT_TRUE(is_open(b[1]));
    close(b[0]);
    close(b[1]);
    // Closing again closes nothing more.
    close_registered_fds();
}

TEST(FdRegistry, AFullTableRefusesAndFreedSlotsServeAgain) {
    std::vector<int> fds;
    for (int i = 0; i < FD_REGISTRY_CAPACITY; ++i) {
        EXPECT_TRUE(register_fd(1000 + i));  // numbers only: never closed here
        fds.push_back(1000 + i);
    }
    EXPECT_FALSE(register_fd(5000));
    EXPECT_FALSE(register_fd(-1));
    unregister_fd(1000);
    EXPECT_TRUE(register_fd(5000));
    // 1000 is taken out a second time here, which must do no harm. With 5000 gone too, a later
    // close meets none of these numbers.
    for (const int fd : fds) unregister_fd(fd);
    unregister_fd(5000);
}

}  // namespace
}  // namespace zarvell::platform::posix
