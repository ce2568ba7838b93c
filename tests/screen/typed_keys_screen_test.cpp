// Keys that reach the game by the ways a player types them: ahead of the
// game, quickly after Esc, before the game has the terminal at all, and on a
// terminal that is not UTF-8. Each must keep its meaning and its order.
#include <gtest/gtest.h>

#include <string>

#include "support/pty_screen.h"
#include "support/run_binary.h"

namespace zarvell {
namespace {

using std::chrono::milliseconds;
using testing::PtyScreen;

const char* const ASK = "enter amount of tickets?";

// A clock that draws numbers no ticket of a small purchase wins with, so the
// money after a purchase tells how many tickets were bought.
PtyScreen::Options fixed_draws(const std::string& start_command = "exec \"$GAME\"") {
    PtyScreen::Options options;
    options.env = {std::string("SHIM=") + ZARVELL_CLOCK_SHIM};
    options.shell_command = "export LD_PRELOAD=\"$SHIM\" ZARVELL_TEST_CLOCK=15:00:00.00+3; " + start_command;
    return options;
}

int times_shown(const PtyScreen& screen, const std::string& text) {
    const std::string all = screen.screen_text();
    int n = 0;
    for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
    return n;
}

void end_with_break(PtyScreen& screen) {
    screen.send("\x03");
    ASSERT_TRUE(screen.wait_for_text("Hit any key") && screen.wait_until_idle());
    screen.send("k");
    EXPECT_EQ(screen.wait_exit(), 0);
}

TEST(TypedKeys, EscTypedAheadOfAKeyIsEscThenThatKey) {
    PtyScreen screen(fixed_draws());
    ASSERT_TRUE(screen.wait_for_text(ASK));
    // Esc and 5 arrive together, as when typed ahead.
    screen.send("9\x1b" "5\r");
    ASSERT_TRUE(screen.wait_for_text("money: $ 4995")) << screen.screen_text();
    EXPECT_EQ(screen.bells(), 0);
    end_with_break(screen);
}

TEST(TypedKeys, EnterTypedBeforeTheGameTakesTheTerminalIsEnter) {
    // The terminal is still cooked while the shell sleeps: it echoes the
    // keys and makes LF of Enter; the game must still see 3 and Enter.
    PtyScreen screen(fixed_draws("sleep 0.5; exec \"$GAME\""));
    screen.send("3\r");
    ASSERT_TRUE(screen.wait_for_text("money: $ 4997")) << screen.screen_text();
    end_with_break(screen);
}

TEST(TypedKeys, KeysTypedAheadAsLinesAndAPartialLineKeepTheirOrder) {
    PtyScreen screen(fixed_draws("sleep 0.5; exec \"$GAME\""));
    // A refused line, a purchase, and the start of a line still being typed.
    screen.send("x\r2\r1");
    ASSERT_TRUE(screen.wait_for_text("money: $ 4998")) << screen.screen_text();
    ASSERT_TRUE(screen.wait_for_text("Redo from start"));
    ASSERT_TRUE(screen.wait_for_text("tickets? 1"));
    screen.send("\r");
    ASSERT_TRUE(screen.wait_for_text("money: $ 4997")) << screen.screen_text();
    end_with_break(screen);
}

TEST(TypedKeys, OnALatin1TerminalEveryByteAboveAsciiIsATypedCharacter) {
    PtyScreen::Options options = fixed_draws();
    options.utf8 = false;
    PtyScreen screen(options);
    ASSERT_TRUE(screen.wait_for_text(ASK));
    // 1, e acute, 2: three characters, so the line is refused.
    screen.send("1\xe9" "2");
    // The echo is the same byte (libvterm shows it with its top bit dropped).
    ASSERT_TRUE(screen.wait_until([&] { return screen.raw_output().find("1\xe9" "2") != std::string::npos; }))
        << screen.screen_text();
    screen.send("\r");
    ASSERT_TRUE(screen.wait_for_text("Redo from start"));
    // A byte the code page has no character for is typed all the same.
    screen.send("1\xa4" "2\r");
    ASSERT_TRUE(screen.wait_until([&] { return times_shown(screen, "Redo from start") == 2; }))
        << screen.screen_text();
    EXPECT_EQ(screen.bells(), 0);
    screen.send("2\r");
    ASSERT_TRUE(screen.wait_for_text("money: $ 4998")) << screen.screen_text();
    end_with_break(screen);
}

}  // namespace
}  // namespace zarvell
