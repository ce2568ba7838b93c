#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <ostream>
#include <string>

#include "support/pty_screen.h"
#include "support/run_binary.h"

namespace zarvell {
namespace {

using std::chrono::milliseconds;
using testing::PtyScreen;

const char* const ASK = "enter amount of tickets?";

// The process ids of the children of a process.
std::vector<int> children_of(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    std::vector<int> ids;
    int id = 0;
    while (in >> id) ids.push_back(id);
    return ids;
}

std::string trimmed_file(const std::string& path) {
    std::string s = testing::read_file(path);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

// Waits out the pause before the key wait (keys typed during it are
// dropped) until the game waits for the key, presses it and returns the exit
// code.
int press_key_at_prompt(PtyScreen& screen, const std::string& key) {
    EXPECT_TRUE(screen.wait_until_idle()) << screen.screen_text();
    screen.send(key);
    return screen.wait_exit();
}

TEST(GameScreen, AnInterruptFromOutsideIsTheBreakAtTheNextRead) {
    PtyScreen screen;
    ASSERT_TRUE(screen.wait_for_text(ASK));
    screen.send("7");
    ASSERT_TRUE(screen.wait_for_text("tickets? 7"));
    kill(screen.pid(), SIGINT);
    ASSERT_TRUE(screen.wait_for_text("Hit any key to return to system"));
    EXPECT_EQ(screen.row(3), "enter amount of tickets? 7*Break*");
    EXPECT_EQ(press_key_at_prompt(screen, "k"), 0);
}

TEST(GameScreen, WithInputRedirectedTheBreakEndsWithoutAKeyWait) {
    PtyScreen::Options options;
    options.shell_command = "mkfifo in; (sleep 30 > in &); \"$GAME\" < in";
    PtyScreen screen(options);
    ASSERT_TRUE(screen.wait_for_text(ASK));
    for (const int child : children_of(screen.pid())) kill(child, SIGINT);
    ASSERT_TRUE(screen.wait_for_text("*Break*"));
    EXPECT_EQ(screen.row(3), "enter amount of tickets? *Break*");
    EXPECT_EQ(screen.wait_exit(), 0);
    EXPECT_EQ(screen.screen_text().find("Hit any key"), std::string::npos);
}

TEST(GameScreen, WithOutputRedirectedTheTypingShowsOnTheScreenAndTheLineGoesToStdout) {
    const std::string dir = testing::make_temp_dir();
    PtyScreen::Options options;
    options.cwd = dir;
    options.before = "$ zarvell > out.txt\r\n";
    options.shell_command = "\"$GAME\" > out.txt";
    PtyScreen screen(options);
    const auto out_holds = [&](const char* text) {
        return [&dir, text] { return testing::read_file(dir + "/out.txt").find(text) != std::string::npos; };
    };
    ASSERT_TRUE(screen.wait_until(out_holds("tickets? ")));
    screen.send("abc");
    ASSERT_TRUE(screen.wait_for_text("abc"));
    EXPECT_EQ(screen.row(2), "abc");
    screen.send("\r");
    ASSERT_TRUE(screen.wait_until(out_holds("Redo")));
    screen.send("\x03");
    EXPECT_EQ(screen.wait_exit(), 0);
    EXPECT_EQ(testing::read_file(dir + "/out.txt"),
              "zarvell\r\nmoney: $ 5000 \r\nenter amount of tickets? abc\r\n\r\nRedo from start\r\n"
              "enter amount of tickets? *Break*");
    EXPECT_EQ(screen.row(1), "$ zarvell > out.txt");
    EXPECT_EQ(screen.row(3), "");
}

// Each way of ending gives the terminal back exactly as it was found: its
// settings, the cursor's shape, and a bottom row without the key line.
struct EndCase {
    const char* name;
    std::string keys;          // typed after the first question
    int signal;                // sent to the game instead, when not 0
    std::string then;          // typed once the end is under way
    int exit_code;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class TerminalGivenBack : public ::testing::TestWithParam<EndCase> {};

TEST_P(TerminalGivenBack, SettingsAreThoseOfBeforeTheStart) {
    const EndCase& c = GetParam();
    const std::string dir = testing::make_temp_dir();
    if (std::string(c.name) == "Error") {
        ASSERT_EQ(mkdir((dir + "/zarvell.dat").c_str(), 0755), 0);
    }
    PtyScreen::Options options;
    options.cwd = dir;
    options.before = "\x1b[6 q";  // the user's steady bar cursor
    // A clock that moves on by 3 hundredths a reading draws numbers that
    // win no prize in the game-over case.
    options.env = {std::string("SHIM=") + ZARVELL_CLOCK_SHIM};
    options.shell_command =
        "stty -g > before.txt; LD_PRELOAD=\"$SHIM\" ZARVELL_TEST_CLOCK=15:00:00.00+3 \"$GAME\"; "
        "echo $? > code.txt; stty -g > after.txt";
    PtyScreen screen(options);
    ASSERT_TRUE(screen.wait_for_text(ASK));
    screen.send("\x14");  // Ctrl-T: the function-key line on the bottom row
    ASSERT_TRUE(screen.wait_until([&] { return screen.row(25).rfind("1", 0) == 0; }));
    if (c.signal != 0) {
        for (const int child : children_of(screen.pid())) kill(child, c.signal);
    } else {
        screen.send(c.keys);
    }
    if (!c.then.empty()) {
        ASSERT_TRUE(screen.wait_for_text("Hit any key", milliseconds(60000)) && screen.wait_until_idle());
        screen.send(c.then);
    }
    ASSERT_EQ(screen.wait_exit(milliseconds(60000)), 0);
    EXPECT_EQ(trimmed_file(dir + "/code.txt"), std::to_string(c.exit_code));
    EXPECT_EQ(trimmed_file(dir + "/after.txt"), trimmed_file(dir + "/before.txt"));
    // The key line is gone, the cursor has the shape it had and shows.
    EXPECT_EQ(screen.row(25), "");
    constexpr int LIBVTERM_BAR = 3;
    EXPECT_EQ(screen.cursor_shape(), LIBVTERM_BAR);
    EXPECT_TRUE(screen.cursor_visible());
}

INSTANTIATE_TEST_SUITE_P(Ends, TerminalGivenBack,
                         ::testing::Values(EndCase{"Sigterm", "", SIGTERM, "", 143},
                                           EndCase{"Sighup", "", SIGHUP, "", 129},
                                           EndCase{"Error", "1\r", 0, "k", 255},
                                           EndCase{"Break", "\x03", 0, "k", 0},
                                           EndCase{"GameOver", "5000\r", 0, "", 0}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace zarvell
