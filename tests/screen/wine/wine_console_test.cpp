// zarvell.exe in Wine's console, beyond the screen cases (wine_cases_test.cpp):
// the break of a redirected read, the typing while the dialogue goes to a
// file, and the console itself.
//
// The start at the console's cursor, the two cursor sizes and the console
// given back after a crash or an abort are checked on the console itself by
// tests/windows/console_check.cpp, which the last test runs
// (ZARVELL_E2E_WINE_CONSOLE_CHECK names it). The bell is not seen at all;
// Wine cannot send Ctrl-Break (GenerateConsoleCtrlEvent fails), and a closed
// terminal ends it by SIGHUP, not with the console's close event.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "screen/wine/wine_console.h"
#include "support/run_binary.h"

namespace zarvell {
namespace {

using std::chrono::milliseconds;
using testing::HIT_ANY_KEY;
using testing::PtyScreen;
using testing::WINE_START;
using testing::wait_for_raw_mode;

const char* const ASK = "enter amount of tickets?";

class WineConsole : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing::under_wine()) GTEST_SKIP() << "ZARVELL_E2E_WINE_EXE does not name zarvell.exe";
    }

    static PtyScreen::Options options(const std::string& cwd = {}, std::string program = {}) {
        return testing::wine_console_options(cwd, std::move(program));
    }
};

TEST_F(WineConsole, CtrlCEndsAReadOfARedirectedInputThatWaits) {
    // The pipe stays open and sends nothing (its writer, in the background,
    // does not take the Ctrl-C), so only the break can end the read. The
    // console keeps the terminal in line mode, whose echo of the Ctrl-C is
    // turned off.
    PtyScreen::Options o = options();
    o.shell_command = "stty -echo; mkfifo in; (sleep 30 > in &); " + o.shell_command + " < in";
    PtyScreen screen(o);
    ASSERT_TRUE(screen.wait_for_text(ASK, WINE_START)) << screen.screen_text();
    screen.send("\x03");
    EXPECT_EQ(screen.wait_exit(milliseconds(10000)), 0) << screen.screen_text();
    EXPECT_EQ(screen.row(3), "enter amount of tickets? *Break*");
    EXPECT_EQ(screen.screen_text().find(HIT_ANY_KEY), std::string::npos);
}

TEST_F(WineConsole, TypingShowsOnTheConsoleWhileTheDialogueGoesToAFile) {
    const std::string dir = testing::make_temp_dir();
    PtyScreen::Options o = options(dir);
    o.shell_command += " > out.txt";
    PtyScreen screen(o);
    ASSERT_TRUE(wait_for_raw_mode(screen));
    screen.send("ab");
    ASSERT_TRUE(screen.wait_until([&] { return screen.row(1) == "ab"; })) << screen.screen_text();
    screen.send("\x03");
    EXPECT_EQ(screen.wait_exit(milliseconds(10000)), 0);
    EXPECT_EQ(testing::read_file(dir + "/out.txt"), "zarvell\r\nmoney: $ 5000 \r\nenter amount of tickets? ab*Break*");
}

TEST_F(WineConsole, ThePlatformKeepsTheConsoleAsItIsTold) {
    const char* check = std::getenv("ZARVELL_E2E_WINE_CONSOLE_CHECK");
    if (check == nullptr) GTEST_SKIP() << "ZARVELL_E2E_WINE_CONSOLE_CHECK does not name the console check";
    PtyScreen screen(options({}, check));
    const int failures = screen.wait_exit(WINE_START);
    EXPECT_EQ(failures, 0) << screen.screen_text();
}

}  // namespace
}  // namespace zarvell
