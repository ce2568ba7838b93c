// zarvell.exe in a pseudo-terminal under Wine, whose console turns the
// console calls into terminal output and the terminal's keys into key
// events. Run by tests/windows/wine_tests.sh, which names the program in
// ZARVELL_E2E_WINE_EXE; skipped without it.
//
// Wine's console in a terminal does not ask where the cursor stands (it
// takes the top left cell), and passes on neither the cursor's size nor the
// bell; the start at the console's cursor, the two cursor sizes and the
// console given back after a crash or an abort are checked on the console
// itself by tests/windows/console_check.cpp, which the last test runs
// (ZARVELL_E2E_WINE_CONSOLE_CHECK names it). The bell is not seen at all;
// Wine cannot send Ctrl-Break (GenerateConsoleCtrlEvent fails), and a closed
// terminal ends it by SIGHUP, not with the console's close event.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "support/pty_screen.h"
#include "support/run_binary.h"

namespace zarvell {
namespace {

using std::chrono::milliseconds;
using testing::PtyScreen;

const char* const ASK = "enter amount of tickets?";
const char* const HIT_ANY_KEY = "Hit any key to return to system";
// Wine's first start of a console in a prefix takes a while.
constexpr milliseconds WINE_START{30000};

// Wine's console takes the terminal out of line mode only after the first
// output, dropping what was typed before: the keys wait for it. It leaves
// ISIG on, so Ctrl-C comes as SIGINT, which Wine hands to the program as the
// console's Ctrl-C event.
bool wait_for_raw_mode(PtyScreen& screen) {
    return screen.wait_until([&] {
        termios t{};
        return tcgetattr(screen.master_fd(), &t) == 0 && (t.c_lflag & (ICANON | ECHO)) == 0;
    });
}

// Ends a game that waits for a line as a player would. A Wine process killed
// instead leaves its console to be cleaned up while the next test starts,
// and that test's first keys are lost.
// Waits out the pause before the key wait (keys typed during it are
// dropped), checks the game still waits, presses a key and returns the exit
// code.
int answer_key_prompt(PtyScreen& screen) {
    screen.pump(milliseconds(400));
    EXPECT_FALSE(screen.exited());
    screen.send("x");
    return screen.wait_exit(milliseconds(10000));
}

void end_game(PtyScreen& screen) {
    if (screen.exited()) return;
    screen.send("\x03");
    if (screen.wait_for_text(HIT_ANY_KEY)) answer_key_prompt(screen);
}

class WineConsole : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing::under_wine()) GTEST_SKIP() << "ZARVELL_E2E_WINE_EXE does not name zarvell.exe";
    }

    void TearDown() override {
        if (screen_) end_game(*screen_);
    }

    // Starts the game and waits until it asks and its console takes keys;
    // `ready_` says whether it came so far. The game is ended after the test.
    PtyScreen& start(const std::string& cwd = {}) {
        screen_ = std::make_unique<PtyScreen>(options(cwd));
        ready_ = screen_->wait_for_text(ASK, WINE_START) && wait_for_raw_mode(*screen_);
        return *screen_;
    }

    std::unique_ptr<PtyScreen> screen_;
    bool ready_ = false;

    // program: a Windows program; empty: the game.
    static PtyScreen::Options options(const std::string& cwd = {}, std::string program = {}) {
        PtyScreen::Options o;
        o.cwd = cwd;
        if (program.empty()) program = std::getenv("ZARVELL_E2E_WINE_EXE");
        o.env = {"ZARVELL_WINE_CONSOLE_EXE=" + program};
        const char* wine = std::getenv("ZARVELL_E2E_WINE");
        o.env.push_back("ZARVELL_WINE_CONSOLE_LOADER=" + std::string(wine ? wine : "/usr/lib/wine/wine64"));
        o.shell_command = "exec \"$ZARVELL_WINE_CONSOLE_LOADER\" \"$ZARVELL_WINE_CONSOLE_EXE\"";
        return o;
    }
};

TEST_F(WineConsole, TheFirstLinesAndTheCursorBehindTheQuestion) {
    PtyScreen& screen = start();
    ASSERT_TRUE(ready_);
    screen.pump(milliseconds(100));
    EXPECT_EQ(screen.row(1), "zarvell");
    EXPECT_EQ(screen.row(2), "money: $ 5000");
    EXPECT_EQ(screen.row(3), ASK);
    EXPECT_EQ(screen.cursor_row(), 3);
    EXPECT_EQ(screen.cursor_column(), 26);
    EXPECT_TRUE(screen.cursor_visible());
}

TEST_F(WineConsole, TypingAndEditingShowAtTheCursor) {
    PtyScreen& screen = start();
    ASSERT_TRUE(ready_);
    const auto shows = [&](const std::string& line, int column) {
        return screen.wait_until([&] { return screen.row(3) == line && screen.cursor_column() == column; });
    };
    screen.send("123");
    EXPECT_TRUE(shows("enter amount of tickets? 123", 29)) << screen.screen_text();
    screen.send("\x1b[D\x1b[DX");  // Left twice, then overwrite
    EXPECT_TRUE(shows("enter amount of tickets? 1X3", 28)) << screen.screen_text();
    screen.send("\x1b[H\x1b[2~0");  // Home, Ins, then insert
    EXPECT_TRUE(shows("enter amount of tickets? 01X3", 27)) << screen.screen_text();
}

TEST_F(WineConsole, EnterPlaysTheRoundAndAsksAgain) {
    PtyScreen& screen = start();
    ASSERT_TRUE(ready_);
    screen.send("1\r");
    ASSERT_TRUE(screen.wait_for_text("money: $ 4999")) << screen.screen_text();
    ASSERT_TRUE(screen.wait_until([&] { return screen.cursor_column() == 26; }));
    EXPECT_EQ(screen.row(3), "enter amount of tickets? 1");
    EXPECT_EQ(screen.row(4).rfind("winning numbers!: ", 0), 0u);
    EXPECT_EQ(screen.row(screen.cursor_row()), ASK);
}

// Rounds until the text has passed the bottom of the band: it scrolls up, and
// the prompt stays on the band's last row.
TEST_F(WineConsole, TheTextScrollsWhenItReachesTheBottom) {
    PtyScreen& screen = start();
    ASSERT_TRUE(ready_);
    for (int round = 2; round <= 8; ++round) {
        screen.send("1\r");
        const std::string money = "money: $ " + std::to_string(5001 - round);
        ASSERT_TRUE(screen.wait_for_text(money)) << screen.screen_text();
        ASSERT_TRUE(screen.wait_until([&] { return screen.row(screen.cursor_row()) == ASK; }));
    }
    EXPECT_EQ(screen.cursor_row(), 24) << screen.screen_text();
    EXPECT_EQ(screen.row(23), "money: $ 4993") << screen.screen_text();
    EXPECT_NE(screen.row(1), "zarvell") << screen.screen_text();
}

// The game started by Wine in a terminal is alone on its console, as one
// started from the desktop is: its window would close at the end, so game
// over waits for a key too. Started from the command prompt, which stays on
// the console, it ends at once.
TEST_F(WineConsole, GameOverWaitsForAKeyOnlyInAWindowOfItsOwn) {
    // A clock under which the round of the whole balance wins nothing.
    const auto losing = [](PtyScreen::Options o) {
        o.preload = ZARVELL_CLOCK_SHIM;
        o.env.push_back("ZARVELL_TEST_CLOCK=15:00:00.00+3");
        o.env.push_back("ZARVELL_TEST_CLOCK_CALLS=" + testing::wine_clock_calls(ZARVELL_CLOCK_SHIM));
        o.env.push_back("TZ=UTC");
        return o;
    };
    screen_ = std::make_unique<PtyScreen>(losing(options()));
    PtyScreen& screen = *screen_;
    ASSERT_TRUE(screen.wait_for_text(ASK, WINE_START) && wait_for_raw_mode(screen));
    screen.send("5000\r");
    ASSERT_TRUE(screen.wait_for_text("game over")) << screen.screen_text();
    ASSERT_TRUE(screen.wait_for_text(HIT_ANY_KEY)) << screen.screen_text();
    EXPECT_EQ(screen.row(screen.cursor_row()), HIT_ANY_KEY);
    EXPECT_EQ(answer_key_prompt(screen), 0);

    PtyScreen::Options o = losing(options());
    o.shell_command = "exec \"$ZARVELL_WINE_CONSOLE_LOADER\" cmd.exe /c \"$ZARVELL_WINE_CONSOLE_EXE\"";
    PtyScreen from_prompt(o);
    ASSERT_TRUE(from_prompt.wait_for_text(ASK, WINE_START) && wait_for_raw_mode(from_prompt));
    from_prompt.send("5000\r");
    EXPECT_EQ(from_prompt.wait_exit(milliseconds(10000)), 0) << from_prompt.screen_text();
    EXPECT_EQ(from_prompt.screen_text().find(HIT_ANY_KEY), std::string::npos) << from_prompt.screen_text();
}

TEST_F(WineConsole, CtrlCBreaksAndAKeyEndsWithCodeZero) {
    PtyScreen& screen = start();
    ASSERT_TRUE(ready_);
    screen.send("12");
    ASSERT_TRUE(screen.wait_for_text("tickets? 12"));
    // The event comes at once, ahead of keys still on their way.
    screen.send("\x03");
    ASSERT_TRUE(screen.wait_for_text(HIT_ANY_KEY));
    EXPECT_EQ(screen.row(3), "enter amount of tickets? 12*Break*");
    EXPECT_EQ(screen.row(4), HIT_ANY_KEY);
    EXPECT_EQ(answer_key_prompt(screen), 0);
    EXPECT_TRUE(screen.cursor_visible());
}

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

TEST_F(WineConsole, AReportedErrorWaitsForAKeyAndEndsWith255) {
    const std::string dir = testing::make_temp_dir();
    ASSERT_EQ(mkdir((dir + "/zarvell.dat").c_str(), 0755), 0);
    PtyScreen& screen = start(dir);
    ASSERT_TRUE(ready_);
    screen.send("1\r");
    ASSERT_TRUE(screen.wait_for_text(HIT_ANY_KEY));
    EXPECT_EQ(screen.row(4), "");
    EXPECT_EQ(screen.row(5).rfind("Path/File access error in module ZARVELL  at address ", 0), 0u);
    EXPECT_EQ(screen.row(6), "");
    EXPECT_EQ(screen.row(7), HIT_ANY_KEY);
    EXPECT_EQ(answer_key_prompt(screen), 255);
}

TEST_F(WineConsole, CtrlTShowsTheFunctionKeyLineOnTheBottomRow) {
    PtyScreen& screen = start();
    ASSERT_TRUE(ready_);
    screen.send("\x14");
    // The cursor goes back to where it stood.
    EXPECT_TRUE(screen.wait_until([&] {
        return screen.row(25).rfind("1", 0) == 0 && screen.row(25).find("10") == 72 && screen.cursor_row() == 3 &&
               screen.cursor_column() == 26;
    })) << screen.screen_text();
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
