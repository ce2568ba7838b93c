// Standard output that refuses the game's text: the game plays on to its
// end, which then says what was lost and is no success. A reader that went
// away (a closed pipe) loses nothing anyone waits for: that end stays a
// success and says nothing. Nor does a game started without any standard
// output: there it is the null device.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/losing_clock.h"
#include "support/run_binary.h"

namespace zarvell {
namespace {

namespace fs = std::filesystem;
using testing::losing_clock;
using testing::read_file;
using testing::run_binary;
using testing::RunOptions;

TEST(LostOutput, AFullDeviceIsSaidAtTheEndAndAClosedPipeOrNoOutputIsNoLoss) {
    const std::string all = std::to_string(run_binary("5000\r", losing_clock()).out.size());
    // The system's words for "no room" are its own; the rest is the game's.
    const std::string lost = "zarvell: standard output lost " + all + " of " + all + " bytes (";
    const struct {
        const char* what;
        const char* stdout_path;
        bool reader_gone;
        bool closed;  // no standard output at all
        int exit_code;
        std::string said;
    } cases[] = {
        {"full device", "/dev/full", false, false, 74,
         testing::under_wine() ? lost : lost + "No space left on device)\n"},
        {"closed pipe", "", true, false, 0, ""},
        {"no standard output", "", false, true, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunOptions options = losing_clock();
        options.cwd = testing::make_temp_dir();
        options.stdout_path = c.stdout_path;
        options.close_stdout_reader = c.reader_gone;
        if (c.closed) options.child_setup = [] { close(1); };
        options.stderr_path = options.cwd + "/said";
        const auto r = run_binary("5000\r", options);
        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(r.exit_code, c.exit_code);
        EXPECT_EQ(fs::file_size(r.cwd + "/zarvell.dat"), 3u + 20u * 5000u);
        const std::string said = read_file(options.stderr_path);
        if (testing::under_wine() && !c.said.empty()) {
            EXPECT_EQ(said.rfind(c.said, 0), 0u) << said;
            EXPECT_GT(said.size(), c.said.size() + 3) << "no cause: " << said;
            EXPECT_EQ(said.substr(said.size() - 3), ")\r\n") << said;
        } else {
            EXPECT_EQ(said, c.said);
        }
    }
}

}  // namespace
}  // namespace zarvell
