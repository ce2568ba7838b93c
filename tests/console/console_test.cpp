/*
 * Drives a Console over the fake display and streams of a FakePlatform and checks what arrives on
 * either side. With the default flags the output is a byte stream collected in `streams.out`; with
 * `stdout_console` set it goes to a grid of cells read back row by row. The flags are set before
 * `start_console`, which comes before any output. From then on the console's own column and row
 * decide where an item goes, so the cases compare these as well as the text. Later cases change
 * the screen under a running console and end it, to check what is handed back.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "fakes/fake_platform.h"
#include "runtime/run_time_error.h"
#include "support/error_number_printer.h"

namespace zarvell {
namespace {

using fakes::FakePlatform;

// A console on a redirected standard output.
struct StreamConsole : ::testing::Test {
    FakePlatform p;
    // The platform is declared before the console because members are built in that order and this
    // initializer uses its display and streams.
    Console console{p.display, p.streams};
    void SetUp() override { console.start_console(); }
};

// A console on an 80x25 screen whose cursor starts at the top left.
struct ScreenConsole : ::testing::Test {
    FakePlatform p;
    Console console{p.display, p.streams};
    void SetUp() override {
        // The console is already built when the flags are set, and its output still goes to the
        // screen: the choice is not fixed at construction, but the flags are in place before
        // `start_console`.
        p.streams.stdout_console = true;
        p.streams.stdin_console = true;
        console.start_console();
    }
};

// A number carries a blank on each side, so 12 followed by 7 shows two blanks between them, while
// a text gets none. The last argument asks for the line end, which puts the column back to 0.
TEST_F(StreamConsole, LineEndsAreCrLfAndANumberKeepsBothBlanks) {
    console.print_text("money: $", false);
    console.print_single(5000.0f, true);
    console.print_text("winning numbers!:", false);
    console.print_single(12.0f, false);
    console.print_single(7.0f, true);
    EXPECT_EQ(p.streams.out, "money: $ 5000 \r\nwinning numbers!: 12  7 \r\n");
    EXPECT_EQ(console.column(), 0);
}

// With its two blanks 5000 takes six characters and 500 takes five, so from column 75 the first
// would reach 81 and the second exactly 80.
struct PlacementCase {
    int column;           // characters already on the line
    float number;
    bool new_line_first;  // the item goes to the next line
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type; without it a failure would show the parameter as raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.number << " at column " << c.column; }

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class StreamPlacement : public StreamConsole, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(StreamPlacement, AnItemNeverStartsOnALineItWouldOverrun) {
    const PlacementCase c = GetParam();
    const std::string before(static_cast<std::size_t>(c.column), 'x');
    console.put_text(before);
    console.print_single(c.number, false);
    // Knows just the two numbers of the cases: a case with another number needs its text added
    // here.
    const std::string item = c.number == 5000.0f ? " 5000 " : " 500 ";
    EXPECT_EQ(p.streams.out, before + (c.new_line_first ? "\r\n" : "") + item);
}

INSTANTIATE_TEST_SUITE_P(Cases, StreamPlacement,
                         ::testing::Values(PlacementCase{75, 5000.0f, true},   // 81 > 80
                                           PlacementCase{75, 500.0f, false},   // exactly fills
                                           PlacementCase{74, 5000.0f, false},  // exactly fills
                                           PlacementCase{0, 5000.0f, false}),
                         [](const auto& test) {
                             // Test names may hold only letters, digits and underscores. The cast
                             // to int gives "5000", where to_string of the float would give
                             // "5000.000000" with its point.
                             return "Column" + std::to_string(test.param.column) + "Number" +
                                    std::to_string(static_cast<int>(test.param.number));
                         });

// A break before the item could not make 100 characters fit in 80, and would only leave an empty
// line. The "z" after it does go to a new line, as the current one is already past its width.
TEST_F(StreamConsole, AnItemLongerThanTheLineAtColumnZeroStaysOnOneLine) {
    const std::string long_item(100, 'y');
    console.print_text(long_item, false);
    console.print_text("z", true);
    EXPECT_EQ(p.streams.out, long_item + "\r\nz\r\n");
}

TEST_F(StreamConsole, EmptyTextWritesNothingOrOnlyTheLineEnd) {
    console.print_text("", false);
    EXPECT_EQ(p.streams.out, "");
    console.print_text("", true);
    EXPECT_EQ(p.streams.out, "\r\n");
}

// The column restarts at the line feed inside the text, so only the "b" behind it counts.
TEST_F(StreamConsole, LineFeedAloneIsALineEnd) {
    console.put_text("a\nb");
    EXPECT_EQ(p.streams.out, "a\r\nb");
    EXPECT_EQ(console.column(), 1);
}

// One request for the text and one for the line end, not one for each character.
TEST_F(StreamConsole, OneWriteRequestPerText) {
    console.put_text("zarvell");
    console.end_line();
    EXPECT_EQ(p.streams.writes, 2);
}

// Reason::other raises nothing, unlike the faults in the cases of StreamFault. The column counts
// the four characters as if they had been written, so later items are placed the same with or
// without the loss.
TEST_F(StreamConsole, ARefusedWriteLosesTheCharactersAndTheColumnStillAdvances) {
    p.streams.failures.fail(fakes::StreamCall::write_stdout, 1, {platform::Reason::other});
    console.put_text("lost");
    EXPECT_EQ(p.streams.out, "");
    EXPECT_EQ(console.column(), 4);
}

struct FaultCase {
    platform::Reason fault;
    ErrorNumber error;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << "error " << ::testing::PrintToString(c.error); }

class StreamFault : public StreamConsole, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(StreamFault, ADeviceFaultRaisesItsError) {
    p.streams.failures.fail(fakes::StreamCall::write_stdout, 1, {GetParam().fault});
    // Caught by hand rather than with EXPECT_THROW, so that the error number can be compared as
    // well as the type.
    try {
        console.put_text("x");
        FAIL() << "no error raised";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.number(), GetParam().error);
    }
}

// The names cross over: Reason::write_fault gives ErrorNumber::device_fault (25), while
// Reason::device_fault gives device_io_error (57). The test names are built from the error
// numbers, so two cases with the same error would clash.
INSTANTIATE_TEST_SUITE_P(Faults, StreamFault,
                         ::testing::Values(FaultCase{platform::Reason::write_fault, ErrorNumber::device_fault},
                                           FaultCase{platform::Reason::write_protected, ErrorNumber::permission_denied},
                                           FaultCase{platform::Reason::drive_not_ready, ErrorNumber::disk_not_ready},
                                           FaultCase{platform::Reason::out_of_paper, ErrorNumber::out_of_paper},
                                           FaultCase{platform::Reason::device_not_ready, ErrorNumber::device_timeout},
                                           FaultCase{platform::Reason::device_fault, ErrorNumber::device_io_error}),
                         [](const auto& test) { return "Error" + std::to_string(number_of(test.param.error)); });

// A screen that could not show what it was told ends the game as a device's
// fault does, at the write that met it, and only once.
TEST_F(ScreenConsole, ADisplayFaultRaisesTheDeviceFault) {
    p.display.fault_to_report = platform::Reason::device_fault;
    try {
        console.put_text("x");
        FAIL() << "no error raised";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.number(), ErrorNumber::device_io_error);
    }
    EXPECT_NO_THROW(console.put_text("y"));
}

TEST_F(ScreenConsole, TextGoesAtTheCursorAndTheLineEndAdvances) {
    console.print_text("zarvell", true);
    console.print_text("money: $", false);
    console.print_single(5000.0f, true);
    EXPECT_EQ(p.display.row_trimmed(1), "zarvell");
    // Compared untrimmed, so that the blank behind the number counts: 8 characters of text and 6
    // of number make 14.
    EXPECT_EQ(p.display.row(2).substr(0, 14), "money: $ 5000 ");
    EXPECT_EQ(console.cursor_row(), 3);
    EXPECT_EQ(console.cursor_column(), 1);
    EXPECT_EQ(p.display.cursor().row, 3);
    EXPECT_EQ(p.streams.out, "");
}

// Column 81 stands for a full row whose move to the next one is still pending. The line end uses
// up that move, so "b" lands on row 2 and not on row 3.
TEST_F(ScreenConsole, AFullRowWaitsAndALineEndAfterItAdvancesOnce) {
    console.put_text(std::string(80, 'a'));
    EXPECT_EQ(console.cursor_column(), 81);
    EXPECT_EQ(console.cursor_row(), 1);
    console.end_line();
    console.put_text("b");
    EXPECT_EQ(p.display.row_trimmed(2), "b");
}

TEST_F(ScreenConsole, AnItemThatExactlyFillsTheRowLeavesNoEmptyRow) {
    console.put_text(std::string(74, 'a'));
    console.print_single(5000.0f, false);  // columns 75..80
    console.print_single(1.0f, false);     // goes to the next row
    EXPECT_EQ(p.display.row(1).substr(74), " 5000 ");
    EXPECT_EQ(p.display.row_trimmed(2), " 1");
}

TEST_F(ScreenConsole, AnItemLongerThanTheRowContinuesOnTheNextRow) {
    console.print_text(std::string(100, 'y'), false);
    EXPECT_EQ(p.display.row(1), std::string(80, 'y'));
    EXPECT_EQ(p.display.row_trimmed(2), std::string(20, 'y'));
}

// 100 characters make one run of 80 for the first row and one of 20 for the second.
TEST_F(ScreenConsole, PrintableRunOfARowIsPutInOnePass) {
    console.put_text(std::string(100, 'y'));
    EXPECT_EQ(p.display.runs, 2);
}

TEST_F(ScreenConsole, OutputPastTheTextAreaScrollsRowsAboveTheBottomRowOnly) {
    p.display.set_row(25, "bottom row");
    for (int i = 1; i <= 30; ++i) console.print_text("line " + std::to_string(i), true);
    EXPECT_EQ(p.display.row_trimmed(25), "bottom row");
    EXPECT_EQ(p.display.row_trimmed(23), "line 30");
    EXPECT_EQ(p.display.row_trimmed(24), "");
    EXPECT_EQ(p.display.row_trimmed(1), "line 8");
    EXPECT_EQ(console.cursor_row(), 24);
    for (const auto& band : p.display.scroll_bands) EXPECT_EQ(band, std::make_pair(1, 24));
}

// The bottom row is kept out of the text area, so the text moves up by one with the cursor, which
// keeps its column 7.
TEST(ScreenStart, ACursorOnTheBottomRowStartsOneRowUpAfterOneScroll) {
    FakePlatform p(80, 25, {25, 7});
    p.streams.stdout_console = true;
    p.display.set_row(24, "shell prompt");
    Console console(p.display, p.streams);
    console.start_console();
    EXPECT_EQ(console.cursor_row(), 24);
    EXPECT_EQ(console.cursor_column(), 7);
    EXPECT_EQ(p.display.row_trimmed(23), "shell prompt");
    EXPECT_EQ(p.display.scrolls, 1);
}

TEST(ScreenStart, TheScreenIsNotClearedAndOutputStartsAtTheCursor) {
    FakePlatform p(80, 25, {5, 1});
    p.streams.stdout_console = true;
    p.display.set_row(4, "earlier");
    Console console(p.display, p.streams);
    console.start_console();
    console.print_text("zarvell", true);
    EXPECT_EQ(p.display.row_trimmed(4), "earlier");
    EXPECT_EQ(p.display.row_trimmed(5), "zarvell");
}

TEST(ScreenStart, SizesBeyondEightBitsAreClamped) {
    FakePlatform p(400, 300, {1, 1});
    p.streams.stdout_console = true;
    Console console(p.display, p.streams);
    console.start_console();
    EXPECT_EQ(console.line_width(), 255);
    EXPECT_EQ(console.screen_rows(), 255);
}

// A change of the screen under the game: R follows, W stays; the cursor goes
// where the change left it, up into the text area, onto a fresh row after a
// stop; the key line, when shown, goes to the new bottom row; no text of the
// game is lost.
TEST(ScreenChange, TheConsoleFollowsAResizeOrAStop) {
    using platform::ScreenChange;
    const struct {
        const char* what;
        ScreenChange change;
        platform::CellPosition cursor;
        int rows;
        int row, column;         // the console's cursor after it
        // First and last row of each band scrolled, in order.
        std::vector<std::pair<int, int>> scrolls;
        int text_row;            // where the game's last line is then
    } cases[] = {
        {"shrunk, the text moved up with the cursor", ScreenChange::resized, {15, 1}, 20, 15, 4, {}, 15},
        {"shrunk onto the bottom row: the text comes up", ScreenChange::resized, {20, 1}, 20, 19, 4, {{1, 20}}, 19},
        {"grown, nothing moved", ScreenChange::resized, {10, 4}, 30, 10, 4, {}, 10},
        {"after a stop, on a fresh row", ScreenChange::taken_back, {14, 1}, 25, 14, 1, {}, 10},
        {"after a stop, behind the shell's text", ScreenChange::taken_back, {14, 3}, 25, 15, 1, {}, 10},
        {"after a stop, on the bottom row", ScreenChange::taken_back, {25, 1}, 25, 24, 1, {{1, 24}}, 9},
        {"after a stop, behind text on the bottom row", ScreenChange::taken_back, {25, 3}, 25, 24, 1,
         {{1, 25}, {1, 24}}, 8},
    };
    // Each case starts with "abc" on row 10 and the console at column 4. A resize keeps that
    // column even where the screen reports column 1. After a stop the reported column decides: 1
    // means a fresh row, while 3 means text stands there, so the console goes one row down, from
    // 14 to 15. On the bottom row that step costs a scroll of the whole screen, {1, 25}, before
    // the one of the text area, {1, 24}, and the text goes from row 10 to 8.
    for (const auto& c : cases) {
        FakePlatform p(80, 25, {10, 1});
        p.streams.stdout_console = p.streams.stdin_console = true;
        Console console(p.display, p.streams);
        console.start_console();
        console.put_text("abc");
        console.show_key_line(true);
        p.display.change_screen({c.change, c.cursor}, c.rows);
        // Leaves only the scrolls that following the change makes to be compared.
        p.display.scroll_bands.clear();
        // After a resize the text is taken to have moved with the cursor; after a stop it is still
        // on row 10, where it was written.
        const platform::CellPosition moved = c.change == ScreenChange::resized ? c.cursor : platform::CellPosition{10, 1};
        p.display.set_row(moved.row, "abc");
        EXPECT_EQ(console.follow_screen_change(), c.change) << c.what;
        EXPECT_EQ(console.screen_rows(), c.rows) << c.what;
        EXPECT_EQ(console.line_width(), 80) << c.what;
        EXPECT_EQ(console.cursor_row(), c.row) << c.what;
        EXPECT_EQ(console.cursor_column(), c.column) << c.what;
        EXPECT_EQ(p.display.scroll_bands, c.scrolls) << c.what;
        EXPECT_EQ(p.display.row_trimmed(c.text_row), "abc") << c.what;
        EXPECT_EQ(p.display.row_trimmed(c.rows).substr(0, 3), "1  ") << c.what;
        // The change is used up by the first call, so a second one finds nothing to follow.
        EXPECT_EQ(console.follow_screen_change(), ScreenChange::none) << c.what;
    }
}

TEST(ScreenChange, AScreenTheGameDoesNotUseIsNotAsked) {
    FakePlatform p(80, 25, {10, 1});
    Console console(p.display, p.streams);
    console.start_console();
    p.display.change_screen({platform::ScreenChange::resized, {5, 1}}, 20);
    console.put_text("abc");
    EXPECT_EQ(console.follow_screen_change(), platform::ScreenChange::none);
    // The change is still pending on the display: the console did not even take it.
    EXPECT_TRUE(p.display.screen_changed());
}

TEST(ScreenEnd, TheCursorIsGivenBackWhereTheOutputStopped) {
    FakePlatform p(80, 25, {1, 1});
    p.streams.stdout_console = true;
    Console console(p.display, p.streams);
    console.start_console();
    EXPECT_FALSE(p.display.cursor_visible());
    console.put_text("abc");
    console.end_console();
    EXPECT_TRUE(p.display.given_back());
    // Behind "abc", which began at column 1.
    EXPECT_EQ(p.display.cursor().column, 4);
}

TEST(StreamEnd, AnUnusedScreenIsLeftAlone) {
    FakePlatform p;
    Console console(p.display, p.streams);
    console.start_console();
    console.put_text("abc");
    console.end_console();
    EXPECT_FALSE(p.display.given_back());
    EXPECT_EQ(p.display.flushes, 0);
}

// Only the input is a console here, which is enough for the screen to be used for echo. The prompt
// goes to the stream and does not move the screen's cursor, so the "1" is at the start of row 3.
TEST(RedirectedOutput, EchoToTheScreenStillWorks) {
    FakePlatform p(80, 25, {3, 1});
    p.streams.stdin_console = true;
    Console console(p.display, p.streams);
    console.start_console();
    console.put_text("prompt? ");
    console.put_char_to_screen('1');
    EXPECT_EQ(p.streams.out, "prompt? ");
    EXPECT_EQ(p.display.row_trimmed(3), "1");
}

}  // namespace
}  // namespace zarvell
