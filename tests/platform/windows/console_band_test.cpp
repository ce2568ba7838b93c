// Where the game's screen stands in the console's buffer after a resize.
#include "platform/windows/console_band.h"

#include <gtest/gtest.h>

namespace zarvell::platform::windows {
namespace {

// Feeds screen_top_after_resize a screen, a window top and a cursor row, and compares the top row
// it answers. A window that shows the cursor becomes the screen; otherwise the old top is kept,
// moved only as far as the cursor and the buffer's end demand.
TEST(ConsoleBand, TheScreenIsTheWindowThatShowsTheCursorElseItStaysOnTheGamesRows) {
    const struct {
        const char* what;
        // Top, height and buffer length, in rows. With {175, 10, 200} and the cursor on 199 the
        // top moves to 199 - 10 + 1 = 190; a buffer cut to 190 rows puts a screen of 25 at 165.
        BufferRows screen;
        int window_top;
        int cursor_row;
        int top;
    } cases[] = {
        {"the window in place, grown", {175, 30, 200}, 170, 190, 170},
        {"the window in place, shrunk", {175, 20, 200}, 180, 190, 180},
        {"the cursor on the window's last row", {175, 25, 200}, 170, 194, 170},
        {"scrolled back: the screen keeps its top", {175, 25, 201}, 20, 178, 175},
        {"scrolled back and grown", {175, 30, 210}, 20, 199, 175},
        {"scrolled back and shrunk under the cursor", {175, 10, 200}, 20, 199, 190},
        {"scrolled back, the buffer cut below the screen", {175, 25, 190}, 20, 180, 165},
        {"scrolled past the cursor, below it", {50, 25, 200}, 150, 60, 50},
        {"a buffer smaller than the window", {0, 25, 20}, 0, 30, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(screen_top_after_resize(c.screen, c.window_top, c.cursor_row), c.top) << c.what;
    }
}

}  // namespace
}  // namespace zarvell::platform::windows
