#include <gtest/gtest.h>

#include <string>

#include "support/address_sanitizer.h"
#include "support/pty_screen.h"
#include "support/run_binary.h"

namespace zarvell {
namespace {

using std::chrono::milliseconds;
using testing::PtyScreen;

const char* const ASK = "enter amount of tickets?";

// A pseudo-terminal's settings before any program changed them.
std::string fresh_terminal_settings() {
    PtyScreen::Options options;
    options.shell_command = "exec sleep 30";
    PtyScreen idle(options);
    return idle.terminal_settings();
}

// Memory that runs out for good at any allocation before the first question
// ends the game there, on the terminal as the game found it.
TEST(OutOfMemoryScreen, EveryAllocationOfTheStartThatFailsGivesTheTerminalBack) {
    if (testing::ADDRESS_SANITIZER) GTEST_SKIP() << testing::ALLOCATIONS_NOT_OURS;
    const std::string fresh = fresh_terminal_settings();
    int start_up_texts = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n));
        PtyScreen::Options options;
        options.preload = ZARVELL_ALLOC_SHIM;
        options.env = {"ZARVELL_TEST_FAIL_ALLOCATION=" + std::to_string(n) + "+"};
        PtyScreen screen(options);
        const auto shown = [&](const char* text) { return screen.screen_text().find(text) != std::string::npos; };
        ASSERT_TRUE(screen.wait_until([&] { return shown("Out of memory") || shown(ASK); })) << screen.screen_text();
        // The game got as far as its question: the start is behind it.
        if (shown(ASK)) {
            EXPECT_GT(start_up_texts, 0);
            return;
        }
        // A report on the terminal waits for a key; an end before the
        // console is up does not.
        ASSERT_TRUE(screen.wait_until([&] { return shown("Hit any key") || screen.ended(); })) << screen.screen_text();
        if (!screen.ended()) {
            ASSERT_TRUE(screen.wait_until_idle()) << screen.screen_text();
            screen.send("x");
        }
        EXPECT_EQ(screen.wait_exit(), 255) << screen.screen_text();
        start_up_texts += screen.row(1) == "Out of memory";
        EXPECT_EQ(screen.terminal_settings(), fresh);
        EXPECT_TRUE(screen.cursor_visible());
        ASSERT_LT(n, 200) << "no question after as many allocations";
    }
}

}  // namespace
}  // namespace zarvell
