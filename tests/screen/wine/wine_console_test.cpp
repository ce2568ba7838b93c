// zarvell.exe in Wine's console, beyond the screen cases (wine_cases_test.cpp):
// the break of a redirected read, the typing while the dialogue goes to a
// file, the end's key wait in a window of the game's own, and the console
// itself.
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

// A clock under which the round of the whole balance wins nothing.
PtyScreen::Options losing(PtyScreen::Options o) {
    o.preload = ZARVELL_CLOCK_SHIM;
    o.env.push_back("ZARVELL_TEST_CLOCK=15:00:00.00+3");
    for (const std::string& entry : testing::wine_clock_env(ZARVELL_CLOCK_SHIM)) o.env.push_back(entry);
    return o;
}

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
    ASSERT_TRUE(wait_for_raw_mode(screen)) << screen.screen_text();
    screen.send("ab");
    ASSERT_TRUE(screen.wait_until([&] { return screen.row(1) == "ab"; })) << screen.screen_text();
    screen.send("\x03");
    EXPECT_EQ(screen.wait_exit(milliseconds(10000)), 0);
    EXPECT_EQ(testing::read_file(dir + "/out.txt"), "zarvell\r\nmoney: $ 5000 \r\nenter amount of tickets? ab*Break*");
}

// The game started by Wine in a terminal is alone on its console, as one
// started from the desktop is: its window would close at the end, so game
// over waits for a key too. Started from the command prompt, which stays on
// the console, it ends at once.
TEST_F(WineConsole, GameOverWaitsForAKeyOnlyInAWindowOfItsOwn) {
    PtyScreen alone(losing(options()));
    ASSERT_TRUE(testing::wine_game_started(alone, ASK));
    alone.send("5000\r");
    ASSERT_TRUE(alone.wait_for_text(HIT_ANY_KEY)) << alone.screen_text();
    EXPECT_EQ(alone.row(7), "out of money!! game over!! :(");
    EXPECT_EQ(alone.row(8), "");
    EXPECT_EQ(alone.row(9), HIT_ANY_KEY);
    EXPECT_EQ(testing::answer_key_prompt(alone), 0);

    PtyScreen::Options o = losing(options());
    o.shell_command = "exec \"$ZARVELL_WINE_CONSOLE_LOADER\" cmd.exe /c \"$ZARVELL_WINE_CONSOLE_EXE\"";
    PtyScreen from_prompt(o);
    ASSERT_TRUE(testing::wine_game_started(from_prompt, ASK));
    from_prompt.send("5000\r");
    EXPECT_EQ(from_prompt.wait_exit(milliseconds(10000)), 0) << from_prompt.screen_text();
    EXPECT_NE(from_prompt.screen_text().find("game over"), std::string::npos) << from_prompt.screen_text();
    EXPECT_EQ(from_prompt.screen_text().find(HIT_ANY_KEY), std::string::npos) << from_prompt.screen_text();
}

// The line that says what standard output lost holds the system's words,
// which are in the user's language: on a German system "Datenträger voll"
// (no room on the disk), in the ANSI code page where the console shows the
// OEM one. It reaches the console as its characters.
TEST_F(WineConsole, TheLostOutputLineShowsTheSystemsWordsAsTheyAre) {
    const char* locales = std::getenv("ZARVELL_E2E_WINE_LOCALES");
    if (locales == nullptr) GTEST_SKIP() << "ZARVELL_E2E_WINE_LOCALES does not name a folder with de_DE.UTF-8";
    PtyScreen::Options o = losing(options());
    // Wine takes the system's language from the locale, and the terminal's
    // encoding from it only where the C library has that locale.
    o.env.push_back("LANG=de_DE.UTF-8");
    o.env.push_back("LOCPATH=" + std::string(locales));
    o.shell_command += " > /dev/full";
    PtyScreen screen(o);
    ASSERT_TRUE(wait_for_raw_mode(screen)) << screen.screen_text();
    screen.send("5000\r");
    EXPECT_EQ(screen.wait_exit(milliseconds(10000)), 74) << screen.screen_text();
    EXPECT_TRUE(screen.wait_for_text("bytes (Datentr\u00e4ger voll)")) << screen.screen_text();
}

// Wine's console does not follow a resized terminal: the check program
// resizes the console under the game and reads its cells.
TEST_F(WineConsole, TheGameFollowsTheConsolesSize) {
    const char* check = std::getenv("ZARVELL_E2E_WINE_RESIZE_CHECK");
    if (check == nullptr) GTEST_SKIP() << "ZARVELL_E2E_WINE_RESIZE_CHECK does not name the resize check";
    PtyScreen::Options o = options({}, check);
    // The rounds draw known numbers: each adds the same rows.
    o.preload = ZARVELL_CLOCK_SHIM;
    o.env.push_back("ZARVELL_TEST_CLOCK=15:00:00.00+3");
    for (const std::string& entry : testing::wine_clock_env(ZARVELL_CLOCK_SHIM)) o.env.push_back(entry);
    PtyScreen screen(o);
    const int failures = screen.wait_exit(WINE_START);
    EXPECT_EQ(failures, 0) << screen.screen_text();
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
