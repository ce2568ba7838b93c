// The real binary started with a signal ignored, as `nohup` and a script's
// background job start it: the signal stays ignored, and when it comes the
// game plays on as if it had not.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "e2e/losing_clock.h"
#include "support/run_binary.h"

namespace zarvell {
namespace {

using std::chrono::steady_clock;

const std::string PROMPT = "enter amount of tickets? ";

// Reads the game's output until it holds `text` or the output ends.
void read_until(int fd, std::string& out, const std::string& text, steady_clock::time_point deadline) {
    while (out.find(text) == std::string::npos && steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buf[4096];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) return;
        out.append(buf, static_cast<std::size_t>(n));
    }
}

TEST(IgnoredSignals, ASignalIgnoredFromOutsideStaysIgnoredAndTheGamePlaysOn) {
    const std::string input = "1\r";
    const testing::RunResult undisturbed = testing::run_binary(input, testing::losing_clock());
    ASSERT_FALSE(undisturbed.timed_out);
    const struct {
        const char* what;
        int signal;
    } cases[] = {
        {"a hang-up under nohup", SIGHUP},
        {"an interrupt in a background job of a script", SIGINT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::RunOptions options = testing::losing_clock();
        options.child_setup = [sig = c.signal] { signal(sig, SIG_IGN); };
        const testing::StartedProgram game = testing::start_program(options, testing::make_temp_dir());
        const auto deadline = steady_clock::now() + std::chrono::milliseconds(options.timeout_ms);
        std::string out;
        // The game has taken its signals over once it asks.
        read_until(game.out_fd, out, PROMPT, deadline);
        const bool asked = out.find(PROMPT) != std::string::npos;
        // Pending before the first key is there: had the game taken the
        // signal, it would see to it before it reads on.
        kill(game.pid, c.signal);
        EXPECT_EQ(write(game.in_fd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
        close(game.in_fd);
        read_until(game.out_fd, out, "\x01never", deadline);
        testing::RunResult ended;
        testing::await_end(game, deadline, ended);
        close(game.out_fd);
        ASSERT_TRUE(asked) << "the game did not ask: " << out;
        EXPECT_EQ(ended.signal, 0);
        EXPECT_EQ(ended.exit_code, undisturbed.exit_code);
        EXPECT_EQ(out, undisturbed.out);
    }
}

}  // namespace
}  // namespace zarvell
