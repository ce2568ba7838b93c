/*
 * Drives the line editor with scripted keys and checks the text, the cursor and the bells that
 * result. A table of key sequences covers the editing rules, each run in a new Session on an
 * 80-column fake screen; separate tests cover grouping of waiting keys, breaks, a hang-up and the
 * state between lines. Typed characters arrive with no key waiting behind them, while pasted ones
 * wait together and are applied in groups, which is why the same text can give different results
 * near the limit of 255 characters.
 */
#include <gtest/gtest.h>

#include "editor/line_editor_session.h"

namespace zarvell::testing {
namespace {

using namespace keys;

std::string a_times(int n) { return std::string(static_cast<std::size_t>(n), 'a'); }

struct KeyCase {
    const char* name;
    std::vector<Step> steps;  // Enter follows
    std::string line;
    // An offset from the start of the line, counted from 0. On the 80-column screen offset 250 is
    // row 4, column 11: 3 * 80 + 10.
    int cursor;  // where the cursor stood when Enter was read
    int bells;
};

// Typed key by key (no key waiting between them) unless pasted.
const std::vector<KeyCase> KEY_CASES = {
    {"overwrite in the middle", {"abc", LEFT, LEFT, "X"}, "aXc", 2, 0},
    {"insert in the middle", {"abc", LEFT, LEFT, INS, "X"}, "aXbc", 2, 0},
    {"backspace at home deletes under the cursor", {"abc", HOME, BACKSPACE}, "bc", 0, 0},
    {"backspace in the middle", {"abc", LEFT, BACKSPACE}, "ac", 1, 0},
    {"del at the end does nothing", {"abc", DEL}, "abc", 3, 0},
    {"del in the middle", {"abc", HOME, DEL}, "bc", 0, 0},
    {"backspace in an empty line", {BACKSPACE}, "", 0, 0},
    {"left at the start does nothing", {LEFT, "a"}, "a", 1, 0},
    {"right behind the text types blanks", {"abc", RIGHT, RIGHT, "X"}, "abc  X", 6, 0},
    {"a cursor move ends insert mode", {"abc", HOME, INS, "X", RIGHT, "Y"}, "XaYc", 3, 0},
    {"backspace keeps insert mode", {"abc", LEFT, INS, BACKSPACE, "X"}, "aXc", 2, 0},
    {"del keeps insert mode", {"abc", HOME, INS, DEL, "X"}, "Xbc", 1, 0},
    {"line feed does nothing but ends insert mode", {"abc", HOME, INS, "\n", "X"}, "Xbc", 1, 0},
    {"ins twice is overwrite again", {"abc", HOME, INS, INS, "X"}, "Xbc", 1, 0},
    {"tab to the next multiple of 8", {"ab", TAB, "c"}, "ab      c", 9, 0},
    {"tab at home overwrites", {"abc", HOME, TAB}, "        ", 8, 0},
    {"tab at home inserts", {"abc", HOME, INS, TAB}, "        abc", 8, 0},
    {"tab at a multiple of 8 types 8", {"12345678", TAB, "x"}, "12345678        x", 17, 0},
    {"ctrl-left twice", {"one two three", CTRL_LEFT, CTRL_LEFT, "X"}, "one Xwo three", 5, 0},
    {"ctrl-left over leading blanks to 0", {" ab", CTRL_LEFT, CTRL_LEFT}, " ab", 0, 0},
    {"only letters and digits make words", {"a_b9", CTRL_LEFT, "X"}, "a_X9", 3, 0},
    {"ctrl-right over a comma", {"one, two", HOME, CTRL_RIGHT}, "one, two", 5, 0},
    {"ctrl-right from the last word to the end", {"one two", HOME, CTRL_RIGHT, CTRL_RIGHT}, "one two", 7, 0},
    {"ctrl-end keeps the blank", {"one two", HOME, CTRL_RIGHT, CTRL_END}, "one ", 4, 0},
    {"esc erases the line", {"one two", ESC, "x"}, "x", 1, 0},
    {"function keys make no sound", {"ab", F1, extended(0x3C), F10, F11, F12}, "ab", 2, 0},
    {"keys that sound the bell", {"ab", UP, DOWN, PGUP, CTRL_HOME, CTRL_PGDN, extended(0x49)}, "ab", 2, 6},
    {"characters that sound the bell", {"ab", "\x07", "\x0c", "\x1e", "\x1f"}, "ab", 2, 4},
    {"ctrl-a is typed", {"1", CTRL_A, "2"}, "1\x01" "2", 3, 0},
    {"other control characters are typed", {"\x04\x0f\x10\x11\x13\x16\x1a"}, "\x04\x0f\x10\x11\x13\x16\x1a", 7, 0},
    {"codes above 127 are typed", {"\xe9\xff"}, "\xe9\xff", 2, 0},
    {"ctrl-k and ctrl-n are home and end", {"abc", "\x0b", "X", "\x0e", "Y"}, "XbcY", 4, 0},
    {"ctrl-] and ctrl-backslash are left and right", {"abc", "\x1d", "\x1d", "\x1c", "X"}, "abX", 3, 0},
    {"ctrl-b and ctrl-f are the word moves", {"one two", "\x02", "\x02", "\x06", "X"}, "one Xwo", 5, 0},
    {"ctrl-e deletes to the end", {"one two", "\x0b", "\x05"}, "", 0, 0},
    {"ctrl-u erases the line", {"one two", "\x15", "x"}, "x", 1, 0},
    {"ctrl-r switches insert mode", {"abc", "\x0b", "\x12", "X"}, "Xabc", 1, 0},
    {"byte 127 is del", {"abc", "\x0b", "\x7f"}, "bc", 0, 0},
    {"the 256th character is refused with one bell", {a_times(256)}, a_times(255), 255, 1},
    {"tab at 250 is refused whole", {a_times(250), TAB}, a_times(250), 250, 1},
    {"right behind a full line is refused", {a_times(255), RIGHT}, a_times(255), 255, 1},
    {"overwriting at home in a full line", {a_times(255), HOME, "X"}, "X" + a_times(254), 1, 0},
    {"inserting in a full line is refused", {a_times(255), HOME, INS, "X"}, a_times(255), 0, 1},
    {"a pasted group is inserted whole", {"abc", HOME, INS, pasted("XY")}, "XYabc", 2, 0},
    {"a pasted group past 255 is refused whole", {a_times(250), END, pasted("123456")}, a_times(250), 250, 1},
    {"typed one by one only the 256th is refused", {a_times(250), "123456"}, a_times(250) + "12345", 255, 1},
};

TEST(LineEditorKeys, EachSequenceGivesItsLineCursorAndBells) {
    for (const KeyCase& c : KEY_CASES) {
        SCOPED_TRACE(c.name);
        // A new session for each case keeps bells, insert mode and screen contents from reaching
        // the next one.
        Session s;
        std::vector<Step> steps = c.steps;
        steps.emplace_back(ENTER);
        // The limit is checked for a whole change at a time. At 250 a tab would need 6 blanks to
        // reach 256, and six pasted characters would also make 256, so both are refused whole with
        // one bell. The same six typed singly are six changes: five fit and only the last rings.
        EXPECT_EQ(s.edit(steps), c.line);
        // The keyboard notes the cursor before it hands over a key, so the last note is the place
        // where Enter found it.
        EXPECT_EQ(s.cursor_at_last_read(), c.cursor);
        EXPECT_EQ(s.display.bells, c.bells);
        // An empty script shows that the editor took every key and did not end the line early.
        EXPECT_TRUE(s.p.keyboard.script.empty());
    }
}

TEST(LineEditorKeys, TypedAheadKeysAreAppliedInGroupsOfSixteen) {
    // 40 pasted characters: three rewrites (16, 16, 8), one run each.
    Session s;
    s.console.put_text("? ");
    // Counted after the prompt, so the differences below belong to the edited line alone.
    const int runs = s.display.runs;
    const int chars = s.display.chars_put;
    const std::string typed = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
    EXPECT_EQ(s.edit({pasted(typed), ENTER}), typed);
    EXPECT_EQ(s.display.runs - runs, 3);
    // Each group writes just its own characters. Rewriting the line from its start would put 16 +
    // 32 + 40 = 88.
    EXPECT_EQ(s.display.chars_put - chars, 40);
    EXPECT_EQ(s.display.row_trimmed(1), "? " + typed);
}

TEST(LineEditorKeys, AnEditingKeyAppliesThePendingCharactersFirst) {
    // The pasted "abc" is in the text before Left acts.
    Session s;
    // Left moves from offset 3 to 2 and X replaces the c. Had Left acted before the waiting group,
    // it would have found an empty line and the result would be "abcX".
    EXPECT_EQ(s.edit({pasted("abc"), {LEFT}, "X", ENTER}), "abX");
}

TEST(LineEditorKeys, BreakKeysEndTheLine) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // The break comes as a key with a scan code, as the extended key, and as a plain character 3
    // waiting behind others. No Enter is added, since the break itself must end the edit.
    const std::vector<Case> cases = {
        {"ctrl-c", {"12", CTRL_C}},
        {"ctrl-break", {"12", CTRL_BREAK}},
        {"ctrl-c typed ahead after pasted keys", {pasted("12"), pasted("\x03")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        EXPECT_THROW(s.edit(c.steps), BreakKey);
        EXPECT_EQ(s.display.row_trimmed(1), "12");
        // Column 3 is the place behind "12": the text typed before the break is on the screen and
        // the cursor follows it.
        EXPECT_EQ(s.console.cursor_column(), 3);
    }
}

TEST(LineEditorKeys, ABreakFromOutsideIsTheBreak) {
    Session s;
    s.p.keyboard.type("12");
    // This break is no key of the script, so it is set on the fake keyboard directly and edit_line
    // is called without the script helper.
    s.p.keyboard.break_from_outside();
    EXPECT_THROW(s.editor->edit_line(), BreakKey);
    EXPECT_EQ(s.display.row_trimmed(1), "12");
}

TEST(LineEditorKeys, AHangUpEndsTheLineWithTheMarkHidden) {
    Session s;
    s.p.keyboard.type("12");
    s.p.keyboard.hang_up();
    EXPECT_THROW(s.editor->edit_line(), KeyboardGone);
    // The mark is shown while a key is awaited, so it must also be hidden when that wait ends with
    // an exception.
    EXPECT_FALSE(s.display.cursor_visible());
}

TEST(LineEditorKeys, EachLineStartsAfreshInOverwriteMode) {
    Session s;
    // The line ends with insert mode still on, which is the state that must not carry over.
    EXPECT_EQ(s.edit({"abc", INS, ENTER}), "abc");
    s.console.end_line();
    // Z replaces the x. If insert mode had lasted, the line would be "Zxy".
    EXPECT_EQ(s.edit({"xy", HOME, "Z", ENTER}), "Zy");
}

}  // namespace
}  // namespace zarvell::testing
