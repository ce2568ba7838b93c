// The real binary started with some of its standard descriptors closed.
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <string>

#include "e2e/reported_error.h"
#include "support/run_binary.h"

namespace zarvell {
namespace {

using testing::read_file;
using testing::reported_error;
using testing::run_binary;
using testing::RunOptions;

RunOptions closing(std::initializer_list<int> fds) {
    RunOptions options;
    options.timeout_ms = 5000;
    options.child_setup = [fds = std::vector<int>(fds)] {
        for (const int fd : fds) close(fd);
    };
    return options;
}

// A closed standard input is an empty one: the first read is its end.
TEST(StandardDescriptors, ClosedInputReadsAsEmpty) {
    const auto empty = run_binary("");
    ASSERT_EQ(reported_error(empty.out), "Input past end of file");
    for (const auto& fds : {std::initializer_list<int>{0}, {0, 2}}) {
        const auto r = run_binary("", closing(fds));
        ASSERT_FALSE(r.timed_out) << "closed input waited on";
        EXPECT_EQ(r.exit_code, 255);
        EXPECT_EQ(r.out, empty.out);
    }
}

TEST(StandardDescriptors, AllThreeClosedEndAtTheFirstRead) {
    const auto r = run_binary("1\r", closing({0, 1, 2}));
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 255);
    EXPECT_EQ(read_file(r.cwd + "/zarvell.dat"), "") << "no round was played";
}

// With standard output closed and no descriptor to spare, the ticket file
// must not become standard output: the game's text never goes into it.
TEST(StandardDescriptors, ClosedOutputNeverTakesTheTicketFile) {
    if (testing::NEEDS_SPARE_DESCRIPTORS) GTEST_SKIP() << "no descriptor to spare for the sanitizers";
    for (const rlim_t most : {3, 4, 5}) {
        RunOptions options = closing({1});
        options.preload = ZARVELL_CLOCK_SHIM;
        options.env["ZARVELL_TEST_CLOCK"] = "15:00:00.00+3";
        const auto run_with_limit = options.child_setup;
        options.child_setup = [run_with_limit, most] {
            run_with_limit();
            const rlimit l{most, most};
            setrlimit(RLIMIT_NOFILE, &l);
        };
        const auto r = run_binary("1\r", options);
        ASSERT_FALSE(r.timed_out);
        const std::string file = read_file(r.cwd + "/zarvell.dat");
        EXPECT_EQ(file.find("winning"), std::string::npos) << "limit " << most;
        EXPECT_EQ(file.find('\n'), std::string::npos) << "limit " << most;
        EXPECT_TRUE(file.empty() || file.size() == 23u) << "limit " << most << ": " << file.size() << " bytes";
    }
}

// Standard error closed: while the game runs it is the null device, so that
// nothing the game opens (the break's pipe, the ticket file) takes its
// number, to have an end's words on standard error written into it.
TEST(StandardDescriptors, ClosedErrorIsTheNullDeviceWhileTheGameRuns) {
    const RunOptions options = closing({2});
    const std::string cwd = testing::make_temp_dir();
    const testing::StartedProgram game = testing::start_program(options, cwd);
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (out.find("enter amount of tickets? ") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{game.out_fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buf[256];
        const ssize_t n = read(game.out_fd, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    char target[256] = {};
    const std::string fd2 = "/proc/" + std::to_string(game.pid) + "/fd/2";
    const ssize_t size = readlink(fd2.c_str(), target, sizeof target - 1);
    close(game.in_fd);  // the input ends: so does the game
    testing::RunResult ended;
    testing::await_end(game, deadline, ended);
    close(game.out_fd);
    ASSERT_NE(out.find("enter amount of tickets? "), std::string::npos) << "the game did not ask";
    EXPECT_EQ(std::string(target, size > 0 ? static_cast<std::size_t>(size) : 0), "/dev/null");
    EXPECT_EQ(ended.exit_code, 255);
}

}  // namespace
}  // namespace zarvell
