// Two real games in one folder: while the first is in the middle of a round,
// holding its ticket file, the second is refused the file, and the first's
// round is as it would have been alone.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "e2e/reported_error.h"
#include "fakes/draw_schedule.h"
#include "support/run_binary.h"

namespace zarvell {
namespace {

using std::chrono::steady_clock;
using testing::RunOptions;
using testing::RunResult;

// A first round of one ticket that wins, then a round of 10^5: long enough
// to be caught in the middle.
const std::string FIRST_GAME_INPUT = "1\r100000\r";
// The file after the first round: its header and one ticket.
constexpr off_t AFTER_FIRST_ROUND = 23;
constexpr off_t AFTER_SECOND_ROUND = 2000003;
constexpr int FIRST_GAME_MS = 300000;

RunOptions first_game(const std::string& output) {
    RunOptions options;
    options.preload = ZARVELL_CLOCK_SHIM;
    options.env["ZARVELL_TEST_CLOCK"] = fakes::clock_where_the_first_ticket_wins(7);
    options.stdout_path = output;
    options.timeout_ms = FIRST_GAME_MS;
    return options;
}

off_t size_of(const std::string& path) {
    struct stat st{};
    return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

int count_of(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The second round's end has not been written: it still holds its file.
bool in_second_round(const std::string& output) {
    const std::string out = testing::read_file(output);
    return count_of(out, "YOU ARE A WINNER") + count_of(out, "sorry you lose!!") < 2;
}

struct Stopped {
    testing::StartedProgram game;
    bool in_round = false;
};

// Starts the first game and stops it (SIGSTOP) once its second round has
// begun writing tickets.
Stopped start_and_stop_in_round(const std::string& dir, const std::string& output) {
    Stopped s;
    s.game = testing::start_game(first_game(output), dir);
    const std::string input = FIRST_GAME_INPUT;
    EXPECT_EQ(write(s.game.in_fd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
    close(s.game.in_fd);
    const auto deadline = steady_clock::now() + std::chrono::milliseconds(FIRST_GAME_MS);
    const std::string ticket_file = dir + "/zarvell.dat";
    while (steady_clock::now() < deadline) {
        if (size_of(ticket_file) > AFTER_FIRST_ROUND) break;
    }
    kill(s.game.pid, SIGSTOP);
    s.in_round = size_of(ticket_file) > AFTER_FIRST_ROUND && in_second_round(output);
    return s;
}

RunResult finish(const Stopped& s) {
    kill(s.game.pid, SIGCONT);
    RunResult r;
    testing::await_end(s.game, steady_clock::now() + std::chrono::milliseconds(FIRST_GAME_MS), r);
    return r;
}

TEST(TwoGames, TheSecondIsRefusedTheTicketFileTheFirstHolds) {
    // The first game alone, for its output as it should be.
    const std::string alone_dir = testing::make_temp_dir();
    const std::string alone_output = testing::make_temp_dir() + "/out";
    const RunResult alone = testing::run_binary(FIRST_GAME_INPUT, [&] {
        RunOptions o = first_game(alone_output);
        o.cwd = alone_dir;
        return o;
    }());
    ASSERT_FALSE(alone.timed_out);
    ASSERT_EQ(size_of(alone_dir + "/zarvell.dat"), AFTER_SECOND_ROUND);

    const std::string dir = testing::make_temp_dir();
    const std::string output = testing::make_temp_dir() + "/out";
    const Stopped first = start_and_stop_in_round(dir, output);
    if (!first.in_round) {
        finish(first);
        FAIL() << "the first game's round of 10^5 ended before it could be stopped";
    }
    RunOptions options;
    options.cwd = dir;
    options.timeout_ms = 60000;
    const RunResult second = testing::run_binary("1\r", options);
    const RunResult first_end = finish(first);

    EXPECT_FALSE(second.timed_out);
    EXPECT_EQ(second.exit_code, 255);
    EXPECT_EQ(testing::reported_error(second.out), "Permission denied") << second.out;
    ASSERT_FALSE(first_end.timed_out);
    EXPECT_EQ(first_end.exit_code, alone.exit_code);
    EXPECT_EQ(testing::read_file(output), testing::read_file(alone_output));
    EXPECT_TRUE(testing::read_file(dir + "/zarvell.dat") == testing::read_file(alone_dir + "/zarvell.dat"))
        << "the first game's tickets are not its own";
}

}  // namespace
}  // namespace zarvell
