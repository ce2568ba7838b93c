// What the game does to the screen it finds: it draws in the default colours
// whatever the shell left set, and leaves every cell it does not write as it
// was.
#include <gtest/gtest.h>

#include <string>

#include "support/pty_screen.h"

namespace zarvell {
namespace {

using std::chrono::milliseconds;
using testing::PtyScreen;

const char* const ASK = "enter amount of tickets?";

// Lines r1 .. r<count>, each ended, as a shell leaves them.
std::string numbered_lines(int count) {
    std::string lines;
    for (int r = 1; r <= count; ++r) lines += "r" + std::to_string(r) + "\r\n";
    return lines;
}

TEST(ScreenAsFound, TextAndBlankRowsAreInTheDefaultColoursWhateverTheShellLeftSet) {
    PtyScreen::Options options;
    // A red background left on, the cursor on the bottom row: the game
    // scrolls before its first line, and blanks each new row it scrolls in.
    options.before = numbered_lines(24) + "\x1b[41m";
    PtyScreen screen(options);
    ASSERT_TRUE(screen.wait_for_text(ASK));
    screen.send("\x14");  // Ctrl-T: the key line, in reverse video
    ASSERT_TRUE(screen.wait_until([&] { return screen.row(25).rfind("1", 0) == 0; }));
    EXPECT_EQ(screen.row(22), "zarvell");
    for (int r = 21; r <= 24; ++r) {
        for (int c = 1; c <= 80; ++c) EXPECT_TRUE(screen.default_colours_at(r, c)) << r << "," << c;
    }
    EXPECT_TRUE(screen.default_colours_at(25, 1));
    EXPECT_TRUE(screen.reverse_at(25, 2));
    EXPECT_FALSE(screen.reverse_at(25, 8));
    screen.send("\x03");
    ASSERT_TRUE(screen.wait_for_text("Hit any key"));
    screen.pump(milliseconds(400));
    screen.send("k");
    EXPECT_EQ(screen.wait_exit(), 0);
}

}  // namespace
}  // namespace zarvell
