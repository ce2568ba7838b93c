/*
 * Checks the line editor when its bytes come from redirected standard input and not from the
 * keyboard. A table gives input bytes with the way the line must end and what standard output must
 * receive; the other tests cover the bell, line feeds, an outside break, the key line and output
 * to the screen. The same editing rules apply as for keys, with bytes taken in groups of sixteen.
 * With both streams redirected, the fake display and keyboard must stay unused.
 */
#include <gtest/gtest.h>

#include "editor/line_editor_session.h"

namespace zarvell::testing {
namespace {

using keys::ENTER;
using keys::UP;

std::string a_times(int n) { return std::string(static_cast<std::size_t>(n), 'a'); }

// The ways edit_line can finish: it returns the line, throws the end-of-input error, or throws the
// break.
enum class Ends { line, past_end, brk };

struct StdinCase {
    const char* name;
    std::string bytes;
    Ends ends;
    std::string line;  // the line returned, or what stdout received at a break
    int bells;         // each a byte 7 in stdout, where it rang: before the line
};

// In groups of 16, 256 bytes make 16 groups; the last would raise 240 to 256, past the limit of
// 255, and is refused whole. With 255 bytes the last group has 15 and fits. The text with byte 0
// needs its length given, as it would otherwise end at that byte. Some literals are split because
// a hex escape would take in a following letter or digit such as c.
const std::vector<StdinCase> STDIN_CASES = {
    {"256 bytes: the sixteenth group is refused", a_times(256) + "\r", Ends::line, a_times(240), 1},
    {"255 bytes all fit", a_times(255) + "\r", Ends::line, a_times(255), 0},
    {"CR ends the line, LF is ignored", "12\r\n", Ends::line, "12", 0},
    {"LF alone ends nothing", "12\n", Ends::past_end, "", 0},
    {"no input at all", "", Ends::past_end, "", 0},
    {"tab types blanks", "1\t2\r", Ends::line, "1       2", 0},
    {"backspace deletes", "1\b2\r", Ends::line, "2", 0},
    {"127 deletes under the cursor", std::string("ab\x0b\x7f\r"), Ends::line, "b", 0},
    {"27 erases the line", "ab\x1b" "c\r", Ends::line, "c", 0},
    {"3 is the break", "12\x03", Ends::brk, "12", 0},
    {"byte 0 sounds the bell", std::string("a\0b\r", 4), Ends::line, "ab", 1},
    {"insert mode from ctrl-r", "bc\x0b\x12" "a\r", Ends::line, "abc", 0},
    {"an editing byte applies the group first", "abcdef\x1d" "X\r", Ends::line, "abcdeX", 0},
};

TEST(LineEditorStdin, EachInputGivesItsLine) {
    // Both streams redirected: the screen is left alone, and the bell is a
    // byte of standard output.
    for (const StdinCase& c : STDIN_CASES) {
        SCOPED_TRACE(c.name);
        Session s({.keyboard = false, .screen = false});
        s.p.streams.in = c.bytes;
        switch (c.ends) {
            case Ends::line:
                EXPECT_EQ(s.editor->edit_line(), c.line);
                // Written out at Enter, after the bells.
                EXPECT_EQ(s.p.streams.out, std::string(static_cast<std::size_t>(c.bells), '\a') + c.line);
                break;
            case Ends::past_end:
                try {
                    s.editor->edit_line();
                    // This records the failure and lets the loop go on; FAIL would leave the test
                    // and skip the cases behind this one.
                    ADD_FAILURE() << "no error";
                } catch (const RunTimeError& e) {
                    EXPECT_EQ(e.code, error_code(ErrorNumber::input_past_end_of_file));
                }
                // Text read before the input ended, such as the "12" with no carriage return, is
                // not written out.
                EXPECT_EQ(s.p.streams.out, "");
                break;
            case Ends::brk:
                EXPECT_THROW(s.editor->edit_line(), BreakKey);
                EXPECT_EQ(s.p.streams.out, c.line);
                break;
        }
        EXPECT_EQ(s.display.bells, 0);
        EXPECT_EQ(s.display.runs, 0);
        EXPECT_EQ(s.display.scrolls, 0);
        EXPECT_EQ(s.p.keyboard.reads, 0);
    }
}

TEST(LineEditorStdin, TheBellGoesToARedirectedStdoutWhenItRingsAndMovesNoColumn) {
    for (const bool keyboard : {false, true}) {
        SCOPED_TRACE(keyboard ? "typed on the keyboard" : "from redirected input");
        Session s({.keyboard = keyboard, .screen = false});
        s.console.put_text("? ");
        // Up has no editing use and rings the bell, as byte 7 does in redirected input, so both
        // runs must give the same output.
        if (keyboard) script(s.p.keyboard, {"1", UP, "2", ENTER});
        else s.p.streams.in = "1\x07" "2\r";
        EXPECT_EQ(s.editor->edit_line(), "12");
        // The 1 is applied before the bell rings; the line goes out at Enter.
        EXPECT_EQ(s.p.streams.out, "? \a12");
        // Two columns for the prompt and two for the line; the bell byte between them adds none.
        EXPECT_EQ(s.console.column(), 4);
        EXPECT_EQ(s.display.bells, 0);
    }
    // On the screen it is the display's sound.
    Session t;
    EXPECT_EQ(t.edit({"1", UP, ENTER}), "1");
    EXPECT_EQ(t.display.bells, 1);
    EXPECT_EQ(t.p.streams.out, "");
}

TEST(LineEditorStdin, TheLineFeedBehindACarriageReturnIsIgnoredOnTheNextLine) {
    Session s({.keyboard = false, .screen = false});
    // The first line stops at its carriage return, so the line feed is met at the start of the
    // second, where it must add nothing to "34".
    s.p.streams.in = "12\r\n34\r\n";
    EXPECT_EQ(s.editor->edit_line(), "12");
    EXPECT_EQ(s.editor->edit_line(), "34");
}

TEST(LineEditorStdin, ABreakFromOutsideIsTheBreak) {
    Session s({.keyboard = false, .screen = false});
    s.p.streams.in = "12\r";
    // Before the third byte.
    s.p.streams.failures.fail(fakes::StreamCall::read_stdin, 3, {});
    EXPECT_THROW(s.editor->edit_line(), BreakKey);
}

TEST(LineEditorStdin, TheKeyLineSwitchesButTheScreenIsLeftAlone) {
    Session s({.keyboard = false, .screen = false});
    // Byte 20 is the character of Ctrl-T. It switches the key line on, but with standard output
    // redirected nothing is drawn.
    s.p.streams.in = "\x14" "1\r";
    EXPECT_EQ(s.editor->edit_line(), "1");
    EXPECT_TRUE(s.editor->key_line_shown());
    EXPECT_EQ(s.display.runs, 0);
}

TEST(LineEditorStdin, WithTheScreenAsOutputTheLineIsShownAsTypedInGroupsOfSixteen) {
    Session s({.keyboard = false, .screen = true});
    const std::string typed = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
    s.p.streams.in = typed + "\r";
    const int runs = s.display.runs;
    EXPECT_EQ(s.editor->edit_line(), typed);
    EXPECT_EQ(s.display.row_trimmed(1), typed);
    // 40 bytes are shown in runs of 16, 16 and 8, just as pasted keys are.
    EXPECT_EQ(s.display.runs - runs, 3);
    EXPECT_EQ(s.p.streams.out, "");
}

}  // namespace
}  // namespace zarvell::testing
