// The game in tmux, whose window is resized from outside and which can run
// without an alternate screen, as GNU screen does by default.
#include <gtest/gtest.h>

#include <string>

#include "screen/tmux_screen.h"

namespace zarvell::screen {
namespace {

const std::string ASK = "enter amount of tickets?";
const std::string KEY_LINE_START = "1       2       3";
const std::string OLD_LINES = "i=1; while [ $i -le 30 ]; do echo \"old line $i\"; i=$((i+1)); done\n";

#define REQUIRE_TMUX() \
    if (!TmuxScreen::available()) GTEST_SKIP() << "tmux is not installed"

int key_lines(TmuxScreen& s) {
    int n = 0;
    for (const std::string& row : s.rows()) n += row.starts_with(KEY_LINE_START) ? 1 : 0;
    return n;
}

int row_of(TmuxScreen& s, const std::string& text) {
    int r = 0;
    for (const std::string& row : s.rows()) {
        ++r;
        if (row == text) return r;
    }
    return 0;
}

// The size followed as readline follows it: the key line on the bottom row,
// the cursor and the typed line where the text went, W kept; narrower than
// W, a row is cut at the edge and never runs on into the next. tmux itself
// moves and wraps the old rows at each resize, so each step types a key and
// waits for the whole screen the game then draws, its echo and cursor too.
TEST(TmuxScreen, TheGameFollowsTheWindowAsItShrinksGrowsAndNarrows) {
    REQUIRE_TMUX();
    TmuxScreen s({80, 25, true, OLD_LINES + "\"$GAME\""});
    ASSERT_TRUE(s.wait_for_text(ASK)) << s.text();
    s.keys("C-t");
    ASSERT_TRUE(s.wait_until([&] { return s.row(25).starts_with(KEY_LINE_START); })) << s.text();
    // The key line on the bottom row and no other, the line typed at the cursor.
    const auto drawn = [&](int bottom, const std::string& typed, int column) {
        return s.row(bottom).starts_with(KEY_LINE_START) && key_lines(s) == 1 && s.row(s.cursor_row()) == typed &&
               s.cursor_column() == column;
    };

    s.resize(80, 20);
    s.type("2");
    ASSERT_TRUE(s.wait_until([&] { return drawn(20, ASK + " 2", 27) && s.cursor_row() == 19 && s.row(16) == "old line 30"; }))
        << s.text();

    // A round, then the key line off and on again: the prompt stays.
    s.keys("Enter");
    ASSERT_TRUE(s.wait_until([&] { return s.row(18) == "money: $ 4998" && drawn(20, ASK, 26) && s.cursor_row() == 19; }))
        << s.text();
    s.keys("C-t");
    ASSERT_TRUE(s.wait_until([&] { return s.row(20).empty() && s.row(19) == ASK; })) << s.text();
    s.keys("C-t");
    s.type("12");
    ASSERT_TRUE(s.wait_until([&] { return drawn(20, ASK + " 12", 28) && s.cursor_row() == 19; })) << s.text();

    s.resize(100, 30);
    s.type("3");
    ASSERT_TRUE(s.wait_until([&] { return drawn(30, ASK + " 123", 29); })) << s.text();

    // Narrower than W: the typed line keeps W's rows, cut at the edge.
    s.resize(61, 30);
    s.type("4");
    ASSERT_TRUE(s.wait_until([&] { return drawn(30, ASK + " 1234", 30); })) << s.text();
    const std::string digits = "56789012345678901234567890123456789012345678901234567890";
    s.type(digits);
    ASSERT_TRUE(s.wait_until([&] {
        const int row = s.cursor_row();
        return drawn(30, "67890", 6) && s.row(row - 1) == (ASK + " 1234" + digits).substr(0, 61) &&
               s.row(row - 2) == "money: $ 4998";
    })) << s.text();
}

// Narrowed and grown at once, tmux wraps the key line onto a second row
// before the rows are added: both are cleared, and the line is drawn on the
// new bottom row alone.
TEST(TmuxScreen, AKeyLineWrappedByANarrowerWindowLeavesNothingBehind) {
    REQUIRE_TMUX();
    TmuxScreen s({80, 25, true, "\"$GAME\""});
    ASSERT_TRUE(s.wait_for_text(ASK)) << s.text();
    s.keys("C-t");
    ASSERT_TRUE(s.wait_until([&] { return s.row(25).starts_with(KEY_LINE_START); })) << s.text();
    s.resize(70, 30);
    ASSERT_TRUE(s.wait_until([&] { return s.row(30).starts_with(KEY_LINE_START); })) << s.text();
    const int prompt = row_of(s, ASK);
    ASSERT_GT(prompt, 0) << s.text();
    for (int r = prompt + 1; r < 30; ++r) EXPECT_EQ(s.row(r), "") << "row " << r << "\n" << s.text();
}

// The encoding probe leaves every cell as it was where there is no alternate
// screen: on the bottom row, which the game keeps out of its text, and at the
// right edge, where the game's first line does not fit; also where the game
// shows only the typed keys, its output going elsewhere.
TEST(TmuxScreen, TheProbeChangesNoCellWithoutAnAlternateScreen) {
    REQUIRE_TMUX();
    const std::string full_row(80, 'x');
    const std::string bottom_row_text =
        "clear; i=1; while [ $i -le 24 ]; do echo \"old line $i\"; i=$((i+1)); done; printf 'BOTTOM-ROW-TEXT-0123456789\\r'";
    const struct {
        const char* what;
        std::string before;
        const char* output;  // where the game's output goes
        int kept_row;
        std::string kept;
    } cases[] = {
        {"started on the bottom row over text", bottom_row_text, "", 25, "BOTTOM-ROW-TEXT-0123456789"},
        {"started near the right edge of a full row", "clear; printf '" + full_row + "\\r\\033[76C'", "", 1, full_row},
        {"started on the bottom row, the output elsewhere", bottom_row_text, " >/dev/null", 25,
         "BOTTOM-ROW-TEXT-0123456789"},
    };
    for (const auto& c : cases) {
        TmuxScreen s({80, 25, false, c.before + "; \"$GAME\"" + c.output});
        if (*c.output == '\0') {
            ASSERT_TRUE(s.wait_for_text(ASK)) << c.what << "\n" << s.text();
        } else {
            // Typed before the game has the terminal, the keys would be
            // echoed by the terminal itself, over the old text: wait for the
            // row the start opens above the cursor, the old lines moved up.
            ASSERT_TRUE(s.wait_until([&] { return s.row(1) == "old line 2" && s.row(24).empty(); }))
                << c.what << "\n" << s.text();
            s.type("12");
            ASSERT_TRUE(s.wait_until([&] { return s.row(24) == "12"; })) << c.what << "\n" << s.text();
        }
        EXPECT_EQ(s.row(c.kept_row), c.kept) << c.what << "\n" << s.text();
    }
}

// Grown past the console's 255 rows while a line is typed, the display is
// 255 of the terminal's rows: those that keep the text where it stands, not
// the bottom ones, so the line goes on behind its prompt.
TEST(TmuxScreen, GrownPastTheMostRowsTheTypedLineGoesOnBehindItsPrompt) {
    REQUIRE_TMUX();
    TmuxScreen s({80, 25, true, "\"$GAME\""});
    ASSERT_TRUE(s.wait_for_text(ASK)) << s.text();
    s.keys("C-t");
    ASSERT_TRUE(s.wait_until([&] { return s.row(25).starts_with(KEY_LINE_START); })) << s.text();
    s.type("12");
    ASSERT_TRUE(s.wait_until([&] { return s.row(3) == ASK + " 12"; })) << s.text();
    s.resize(80, 300);
    s.type("3");
    ASSERT_TRUE(s.wait_until([&] { return s.row(3) == ASK + " 123" && s.cursor_row() == 3; })) << s.text();
    EXPECT_EQ(s.cursor_column(), 29);
    EXPECT_EQ(key_lines(s), 1) << s.text();
    EXPECT_TRUE(s.row(255).starts_with(KEY_LINE_START)) << s.text();
    s.keys("Enter");
    ASSERT_TRUE(s.wait_for_text("money: $ 4877")) << s.text();
    ASSERT_TRUE(s.wait_until([&] { return s.row(s.cursor_row()) == ASK && s.cursor_column() == 26; })) << s.text();
    EXPECT_EQ(key_lines(s), 1) << s.text();
}

// On a terminal of two rows the text area is one row: each line end blanks
// it (a scroll region of one row is none to tmux or xterm), so no text lands
// on old. On one row there is no room for the key line: the text keeps the
// row.
TEST(TmuxScreen, TheOneTextRowOfTwoIsBlankedAtEachLineEndAndOneRowHasNoKeyLine) {
    REQUIRE_TMUX();
    TmuxScreen s({80, 2, true, "\"$GAME\""});
    ASSERT_TRUE(s.wait_until([&] { return s.row(1) == ASK; })) << s.text();
    s.type("28");
    ASSERT_TRUE(s.wait_until([&] { return s.row(1) == ASK + " 28"; })) << s.text();
    s.keys("Enter");
    ASSERT_TRUE(s.wait_until([&] { return s.row(1) == ASK && s.cursor_column() == 26; })) << s.text();
    s.keys("C-t");
    ASSERT_TRUE(s.wait_until([&] { return s.row(2).starts_with(KEY_LINE_START); })) << s.text();
    EXPECT_EQ(s.row(1), ASK) << s.text();
    s.resize(80, 1);
    s.type("3");
    EXPECT_TRUE(s.wait_until([&] { return s.row(1) == ASK + " 3"; })) << s.text();
}

}  // namespace
}  // namespace zarvell::screen
