// Keys that reach the game by the ways a player types them: ahead of the
// game, quickly after Esc, before the game has the terminal at all, and on a
// terminal that is not UTF-8. Each must keep its meaning and its order.
#include <gtest/gtest.h>

#include <string>

#include "support/pty_screen.h"

namespace zarvell {
namespace {

using std::chrono::milliseconds;
using testing::PtyScreen;

const char* const ASK = "enter amount of tickets?";

// A clock that draws numbers no ticket of a small purchase wins with, so the
// money after a purchase tells how many tickets were bought.
PtyScreen::Options fixed_draws(const std::string& start_command = "\"$GAME\"") {
    PtyScreen::Options options;
    options.env = {std::string("SHIM=") + ZARVELL_CLOCK_SHIM};
    options.shell_command = "LD_PRELOAD=\"$SHIM\" ZARVELL_TEST_CLOCK=15:00:00.00+3 " + start_command;
    return options;
}

void end_with_break(PtyScreen& screen) {
    screen.send("\x03");
    ASSERT_TRUE(screen.wait_for_text("Hit any key"));
    screen.pump(milliseconds(400));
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

}  // namespace
}  // namespace zarvell
