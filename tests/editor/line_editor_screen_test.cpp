#include <gtest/gtest.h>

#include "editor/line_editor_session.h"

namespace zarvell::testing {
namespace {

using namespace keys;
using platform::CursorShape;

bool same(platform::CellPosition a, platform::CellPosition b) { return a.row == b.row && a.column == b.column; }

// A macro, so that a failure names the line of the test. The position is evaluated again for the
// message and must have no side effects.
#define EXPECT_AT(position, r, c) EXPECT_TRUE(same((position), {r, c})) << (position).row << "," << (position).column

// A 10-column, 5-row screen: rows 1 to 4 are the text area.
Session small_screen(platform::CellPosition start = {1, 1}) { return Session({}, 10, 5, start); }

TEST(LineEditorScreen, TheLineWrapsAtTheRightEdge) {
    Session s = small_screen();
    s.console.put_text("? ");
    // The prompt leaves 8 columns on row 1, so "ijkl" goes to row 2 and the cursor stands in
    // column 5 behind it.
    EXPECT_EQ(s.edit({"abcdefghijkl", ENTER}), "abcdefghijkl");
    EXPECT_EQ(s.display.row(1), "? abcdefgh");
    EXPECT_EQ(s.display.row_trimmed(2), "ijkl");
    EXPECT_AT(s.keyboard.seen.back().at, 2, 5);
}

TEST(LineEditorScreen, AtTheBottomTheTextAreaScrollsAndRowRIsUntouched) {
    Session s = small_screen({4, 1});
    s.display.set_row(5, "status");
    // 25 characters from the last text row need three rows of 10, 10 and 5, hence two scrolls.
    EXPECT_EQ(s.edit({"abcdefghijklmnopqrstuvwxy", ENTER}), "abcdefghijklmnopqrstuvwxy");
    EXPECT_EQ(s.display.row(2), "abcdefghij");
    EXPECT_EQ(s.display.row(3), "klmnopqrst");
    EXPECT_EQ(s.display.row_trimmed(4), "uvwxy");
    EXPECT_EQ(s.display.row_trimmed(5), "status");
    EXPECT_EQ(s.display.scrolls, 2);
    // Each scroll moves rows 1 to 4 only, which is what keeps the status text on row 5.
    for (const auto& band : s.display.scroll_bands) EXPECT_EQ(band, std::make_pair(1, 4));
    EXPECT_AT(s.keyboard.seen.back().at, 4, 6);
}

// The window shrinks; the terminal keeps the rows around the cursor. The
// typed line is drawn again from its first row still on the screen, broken
// where it is, and typing goes on behind it. (The rows the terminal kept are
// blanked here, so that only the line drawn again shows them.)
TEST(LineEditorScreen, AfterAShrinkTheLineIsDrawnAgainFromItsFirstRowStillShown) {
    const std::string typed = "abcdefghijklmnopqrstuvwxy";  // rows 1 to 3 behind the prompt "? "
    const struct {
        const char* what;
        int rows;
        platform::CellPosition cursor;  // where the terminal keeps it
        std::vector<std::string> shown;
        platform::CellPosition next;    // the cursor behind one more key
    } cases[] = {
        {"below the line's height: its first row is gone", 3, {2, 8}, {"ijklmnopqr", "stuvwxyx"}, {2, 9}},
        {"the line still whole", 4, {3, 8}, {"  abcdefgh", "ijklmnopqr", "stuvwxyx"}, {3, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Session s = small_screen();
        s.console.put_text("? ");
        script(s.p.keyboard, {typed});
        s.p.keyboard.screen_change();
        script(s.p.keyboard, {"x", ENTER});
        s.keyboard.before_read[static_cast<int>(typed.size())] = [&] {
            EXPECT_AT(s.display.cursor(), 3, 8);
            for (int r = 1; r <= c.rows; ++r) s.display.set_row(r, "");
            s.display.change_screen({platform::ScreenChange::resized, c.cursor}, c.rows);
        };
        EXPECT_EQ(s.editor->edit_line(), typed + "x");
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            EXPECT_EQ(s.display.row_trimmed(static_cast<int>(i) + 1), c.shown[i]) << "row " << i + 1;
        }
        EXPECT_AT(s.keyboard.seen.back().at, c.next.row, c.next.column);
    }
}

TEST(LineEditorScreen, BackspaceAndLeftCrossTheRowBoundary) {
    Session s = small_screen();
    // The k stands alone on row 2. The first backspace removes it, the second removes the j in the
    // last column of row 1, and the cursor ends on that freed cell.
    EXPECT_EQ(s.edit({"abcdefghijk", BACKSPACE, BACKSPACE, ENTER}), "abcdefghi");
    EXPECT_EQ(s.display.row(1), "abcdefghi ");
    EXPECT_EQ(s.display.row_trimmed(2), "");
    EXPECT_AT(s.keyboard.seen.back().at, 1, 10);

    Session t = small_screen();
    // From offset 11 two steps left reach offset 9, the last cell of row 1. X replaces the j
    // there, and the cursor moves on to offset 10, which is row 2, column 1.
    EXPECT_EQ(t.edit({"abcdefghijk", LEFT, LEFT, "X", ENTER}), "abcdefghiXk");
    EXPECT_EQ(t.display.row(1), "abcdefghiX");
    EXPECT_EQ(t.display.row_trimmed(2), "k");
    EXPECT_AT(t.keyboard.seen.back().at, 2, 1);
}

TEST(LineEditorScreen, ACursorBehindAFullRowShowsAtTheStartOfTheNextRow) {
    // Ten characters fill row 1: the cursor shows on row 2, column 1.
    Session s = small_screen();
    // Old text on row 2 makes the written blank visible: only its first letter disappears.
    s.display.set_row(2, "old");
    EXPECT_EQ(s.edit({"abcdefghij", ENTER}), "abcdefghij");
    EXPECT_EQ(s.display.row(1), "abcdefghij");
    EXPECT_EQ(s.display.row_trimmed(2), " ld");  // the blank behind the text was written
    EXPECT_AT(s.keyboard.seen.back().at, 2, 1);

    // On the last row of the text area the rule scrolls at once.
    Session t = small_screen({4, 1});
    EXPECT_EQ(t.edit({"abcdefghij", ENTER}), "abcdefghij");
    EXPECT_EQ(t.display.row(3), "abcdefghij");
    EXPECT_EQ(t.display.scrolls, 1);
    EXPECT_AT(t.keyboard.seen.back().at, 4, 1);

    // Moving right onto that place writes the character standing there.
    Session u = small_screen();
    std::vector<Step> steps = {"abcdefghijklm", HOME};
    // Ten steps from offset 0 reach offset 10, the k at the start of row 2. It must be written as
    // itself and not as a blank.
    for (int i = 0; i < 10; ++i) steps.emplace_back(RIGHT);
    steps.emplace_back(ENTER);
    EXPECT_EQ(u.edit(steps), "abcdefghijklm");
    EXPECT_EQ(u.display.row_trimmed(2), "klm");
    EXPECT_AT(u.keyboard.seen.back().at, 2, 1);
}

TEST(LineEditorScreen, ALineStartsOnTheNextRowWhenTheCursorWaitsBehindAFullRow) {
    Session s = small_screen({4, 1});
    s.console.put_text("0123456789");
    // Column 11 of 10 means that the console has filled the row but not yet moved on. Starting the
    // edit makes that move, and on the last text row it scrolls the digits up to row 3.
    EXPECT_EQ(s.console.cursor_column(), 11);
    EXPECT_EQ(s.edit({"ab", ENTER}), "ab");
    EXPECT_EQ(s.display.row(3), "0123456789");
    EXPECT_EQ(s.display.row_trimmed(4), "ab");
}

TEST(LineEditorScreen, AChangeIsRewrittenFromItsFirstPositionOnly) {
    // The test marks what stands before the change; the rewrite leaves it.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        // Reads count from 0: six letters are reads 0 to 5 and three Lefts are 6 to 8, so Del is
        // read 9. In the insert case read 9 is Ins and the X is read 10.
        int read_of_change;  // the change comes at this read
        std::string row;
        int cursor_column;
    };
    const std::vector<Case> cases = {
        {"del", {"abcdef", LEFT, LEFT, LEFT, DEL, ENTER}, 9, "ABCef", 4},
        {"insert", {"abcdef", LEFT, LEFT, LEFT, INS, "X", ENTER}, 10, "ABCXdef", 5},
        {"backspace", {"abcdef", LEFT, LEFT, LEFT, BACKSPACE, ENTER}, 9, "ABdef", 3},
        {"ctrl-end", {"abcdef", LEFT, LEFT, LEFT, CTRL_END, ENTER}, 9, "ABC", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        // The capitals go straight to the display, behind the editor's back, so its own text stays
        // in small letters. Whatever it rewrites then shows small: Del at offset 3 leaves ABC and
        // writes "ef".
        s.keyboard.before_read[c.read_of_change] = [&s] { s.display.set_row(1, "ABCDEF"); };
        s.edit(c.steps);
        EXPECT_EQ(s.display.row_trimmed(1), c.row);
        EXPECT_AT(s.keyboard.seen.back().at, 1, c.cursor_column);
    }
}

TEST(LineEditorScreen, TheKeyLineStaysSwitchedAcrossLinesAndFitsTheWidth) {
    Session s({}, 44, 25);
    s.display.set_row(25, std::string(44, '#'));
    EXPECT_EQ(s.edit({CTRL_T, ENTER}), "");
    EXPECT_TRUE(s.editor->key_line_shown());
    // Each key takes 8 columns, so five fit into 44 and use 40. The last 4 columns are not
    // touched.
    EXPECT_EQ(s.display.row(25), "1       2       3       4       5       ####");
    s.console.end_line();
    EXPECT_EQ(s.edit({"1", ENTER}), "1");
    EXPECT_TRUE(s.editor->key_line_shown());
}

TEST(LineEditorScreen, TheCursorMarkShowsTheModeOnlyWhileAKeyIsAwaited) {
    Session s;
    EXPECT_EQ(s.edit({"a", INS, "b", LEFT, ENTER}), "ab");
    // One shape for each read, showing the mode left by the keys before it: Ins gives the block
    // from the third read on, and Left returns to the underline before Enter.
    const std::vector<CursorShape> shapes = {CursorShape::underline, CursorShape::underline, CursorShape::block,
                                             CursorShape::block, CursorShape::underline};
    ASSERT_EQ(s.keyboard.seen.size(), shapes.size());
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        EXPECT_TRUE(s.keyboard.seen[i].visible) << i;
        EXPECT_EQ(s.keyboard.seen[i].shape, shapes[i]) << i;
    }
    EXPECT_FALSE(s.display.cursor_visible());
    // The display counts runs written while the mark is visible, so 0 means that the mark was
    // hidden before each of them.
    EXPECT_EQ(s.display.writes_with_mark, 0);
}

TEST(LineEditorScreen, EnterLeavesTheCursorWhereEnterWasPressed) {
    // The rest of the text is written through the normal output, which on
    // the screen changes nothing; the line end that follows starts there.
    Session s = small_screen();
    EXPECT_EQ(s.edit({"abcdefghijklm", HOME, ENTER}), "abcdefghijklm");
    EXPECT_EQ(s.display.row(1), "abcdefghij");
    EXPECT_EQ(s.display.row_trimmed(2), "klm");
    EXPECT_EQ(s.console.cursor_row(), 1);
    EXPECT_EQ(s.console.cursor_column(), 1);
    EXPECT_EQ(s.p.streams.out, "");
    EXPECT_FALSE(s.display.cursor_visible());
}

// The echo's line on the screen is ended by the editor, before the line goes
// to standard output, where the line is to end; else the cursor stays where
// Enter was pressed.
TEST(LineEditorScreen, WithStdoutRedirectedTheWholeLineGoesToStdoutAndTheTypingToTheScreen) {
    for (const bool ends_line : {true, false}) {
        SCOPED_TRACE(ends_line);
        Session s({.keyboard = true, .screen = false});
        s.console.put_text("? ");
        EXPECT_EQ(s.edit({"12", LEFT, ENTER}, ends_line), "12");
        EXPECT_EQ(s.p.streams.out, "? 12");
        EXPECT_EQ(s.display.row_trimmed(1), "12");  // not written on the screen twice
        EXPECT_EQ(s.console.cursor_row(), ends_line ? 2 : 1);
        EXPECT_EQ(s.console.cursor_column(), ends_line ? 1 : 2);
    }
}

TEST(LineEditorScreen, TheBreakWritesTheRestOfTheTextSoTheCursorStandsBehindIt) {
    Session s = small_screen();
    EXPECT_THROW(s.edit({"abcdefghijklm", HOME, CTRL_C}), BreakKey);
    // Home had put the cursor on row 1, but 13 characters end on row 2, column 3. A break leaves
    // the cursor behind them, unlike Enter, which leaves it where it was.
    EXPECT_EQ(s.console.cursor_row(), 2);
    EXPECT_EQ(s.console.cursor_column(), 4);
    EXPECT_EQ(s.display.row_trimmed(2), "klm");

    Session t({.keyboard = true, .screen = false});
    EXPECT_THROW(t.edit({"12", LEFT, CTRL_C}), BreakKey);
    EXPECT_EQ(t.p.streams.out, "12");
    EXPECT_EQ(t.display.row_trimmed(1), "12");
    EXPECT_EQ(t.console.cursor_column(), 3);
}

TEST(LineEditorScreen, AWordMoveOntoTheNextRowShowsTheCursorThere) {
    // The step across the row boundary writes the character at the start of
    // the next row and shows the cursor on it.
    Session s = small_screen();
    // The blank is the last cell of row 1, so the next word starts at row 2, column 1. X replaces
    // the j there and the cursor moves to column 2.
    EXPECT_EQ(s.edit({"abcdefghi jk", HOME, CTRL_RIGHT, "X", ENTER}), "abcdefghi Xk");
    EXPECT_EQ(s.display.row(1), "abcdefghi ");
    EXPECT_EQ(s.display.row_trimmed(2), "Xk");
    EXPECT_AT(s.keyboard.seen.back().at, 2, 2);
}

TEST(LineEditorScreen, TheCursorIsGivenBackAfterABreakOnAnEmptyLineWithStdoutRedirected) {
    Session s({.keyboard = true, .screen = false});
    EXPECT_THROW(s.edit({CTRL_C}), BreakKey);
    EXPECT_FALSE(s.display.cursor_visible());
    s.console.end_console();
    EXPECT_TRUE(s.display.given_back());
}

}  // namespace
}  // namespace zarvell::testing
