/*
 * Checks input_number from the prompt to the stored values, over a fake platform with either
 * redirected or console streams. The fixture owns the platform, the console and one target; a test
 * calls start to choose the streams, supplies input, then calls ask, which builds a line editor
 * and runs the request. Refused lines show up as repeated prompts in standard output or on the
 * fake screen, and the target shows when a value was really stored.
 */
#include "editor/input_number.h"

#include <gtest/gtest.h>

#include "fakes/fake_platform.h"
#include "runtime/run_time_error.h"
#include "support/error_number_printer.h"

namespace zarvell {
namespace {

using fakes::FakePlatform;

struct NumberEntry : ::testing::Test {
    // The platform must be declared before the console, which is built from its display and
    // streams.
    FakePlatform p{80, 25, {1, 1}};
    Console console{p.display, p.streams};
    // No test enters 77, so finding it afterwards means that nothing was stored.
    float target = 77.0f;

    void start(bool keyboard, bool screen) {
        p.streams.stdin_console = keyboard;
        p.streams.stdout_console = screen;
        console.start_console();
    }
    void ask(const InputRequest& request = {"enter amount of tickets", false, false, {}}) {
        LineEditor editor(console, p.keyboard, p.streams);
        // Targets are passed as an array of addresses because one request can fill several.
        float* const targets[] = {&target};
        input_number(console, editor, request, targets);
    }
};

TEST_F(NumberEntry, RefusedLinesAreAnsweredAndTheTargetChangesOnlyAtTheEnd) {
    start(false, false);
    // Four lines in turn: no number, a number above the largest float (about 3.4e38), a number
    // with something behind it, and an empty line.
    p.streams.in = "abc\r1e39\r12%x\r\r";
    ask();
    EXPECT_EQ(p.streams.out,
              "enter amount of tickets? abc\r\n\r\nRedo from start\r\n"
              "enter amount of tickets? 1e39\r\n\r\nOverflow\r\nRedo from start\r\n"
              "enter amount of tickets? 12%x\r\n\r\nRedo from start\r\n"
              "enter amount of tickets? \r\n");
    // An empty line is accepted and stores 0; it neither asks again nor keeps the 77.
    EXPECT_EQ(target, 0.0f);
}

TEST_F(NumberEntry, TheTargetKeepsItsValueWhenTheInputEnds) {
    start(false, false);
    // The second line has digits but no carriage return, so the input ends inside it and the 12 is
    // not stored.
    p.streams.in = "abc\r12";
    try {
        ask();
        FAIL();
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.number(), ErrorNumber::input_past_end_of_file);
    }
    EXPECT_EQ(target, 77.0f);
}

TEST_F(NumberEntry, ARefusalByTheRequestIsAnsweredAsAnyRefusedLine) {
    start(false, false);
    p.streams.in = "0\r3\r";
    // The first flag drops the "? " behind the prompt. The function sees the values already read:
    // 0 is refused and 3 passes.
    InputRequest request{"n", true, false, [](std::span<const float> v) { return v[0] > 0.0f; }};
    ask(request);
    EXPECT_EQ(p.streams.out, "n0\r\n\r\nRedo from start\r\nn3\r\n");
    EXPECT_EQ(target, 3.0f);
}

TEST_F(NumberEntry, OnTheScreenARefusedLineLeavesAnEmptyRowAndAsksBelow) {
    start(true, true);
    p.keyboard.type("abc\r");
    p.keyboard.type("5\r");
    ask();
    // The prompt and typing take row 1, the refusal leaves row 2 empty and writes on row 3, and
    // the new question follows on row 4.
    EXPECT_EQ(p.display.row_trimmed(1), "enter amount of tickets? abc");
    EXPECT_EQ(p.display.row_trimmed(2), "");
    EXPECT_EQ(p.display.row_trimmed(3), "Redo from start");
    EXPECT_EQ(p.display.row_trimmed(4), "enter amount of tickets? 5");
    EXPECT_EQ(console.cursor_row(), 5);
    EXPECT_EQ(target, 5.0f);
}

TEST_F(NumberEntry, WithStdoutRedirectedTheTypingShowsOnTheScreenAndTheLineGoesToStdout) {
    start(true, false);
    p.keyboard.type("12\r");
    ask();
    EXPECT_EQ(p.streams.out, "enter amount of tickets? 12\r\n");
    // The prompt went to standard output, so the typing starts at the first column of the screen.
    EXPECT_EQ(p.display.row_trimmed(1), "12");
    EXPECT_EQ(console.cursor_row(), 2);  // the line was ended on the screen too
    EXPECT_EQ(target, 12.0f);
}

TEST_F(NumberEntry, StayOnLineAndNoQuestionMark) {
    start(false, false);
    p.streams.in = "4\r";
    ask({"count", true, true, {}});
    // With the second flag set too, no line end follows the 4.
    EXPECT_EQ(p.streams.out, "count4");
}

TEST_F(NumberEntry, SeveralTargetsFillFromCommaSeparatedFields) {
    start(false, false);
    // Two fields for three targets refuse the whole first line. In the second line the blanks
    // around the 2 are skipped.
    p.streams.in = "1,2\r1, 2 ,3\r";
    LineEditor editor(console, p.keyboard, p.streams);
    float a = 0, b = 0, c = 0;
    float* const targets[] = {&a, &b, &c};
    input_number(console, editor, {"", false, false, {}}, targets);
    EXPECT_EQ(p.streams.out, "? 1,2\r\n\r\nRedo from start\r\n? 1, 2 ,3\r\n");
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.0f);
    EXPECT_EQ(c, 3.0f);
}

}  // namespace
}  // namespace zarvell
