/*
 * Drives ProgramEnder through the ways a run can end (normal, break, error, hang-up) on fake
 * services and checks what the player sees, the exit code and what is given back. A test picks
 * console or redirected streams with start, sets up text, channels, keys or failures, then calls
 * one end. Because console, channel table and ender share one fake platform, the effects are read
 * from its display, streams, keyboard, files and process.
 */
#include "program/program_ender.h"

#include <gtest/gtest.h>

#include <vector>

#include "fakes/fake_platform.h"

namespace zarvell {
namespace {

using fakes::FakePlatform;

// The order of the members matters: console and channels are built on parts of p, and ender on all
// three, so p must come first and the ender last.
struct Ending {
    FakePlatform p{80, 25, {1, 1}};
    Console console{p.display, p.streams};
    ChannelTable channels{p.files};
    ProgramEnder ender{console, channels, p.view()};

    // The fake streams and the ender are told the same mode here; a test that set only one would
    // describe a console that is half redirected.
    void start(bool interactive) {
        p.streams.stdin_console = interactive;
        p.streams.stdout_console = interactive;
        console.start_console();
        ender.set_console_interactive(interactive);
    }
};

// Taking Ending as a base lets the tests name its members directly. The loops further down create
// an Ending themselves, since they need a new one for each case.
struct Ends : ::testing::Test, Ending {};

TEST_F(Ends, TheNormalEndWritesNothingAwaitsNothingAndClosesEveryChannel) {
    start(false);
    // Channels 1 and 7 leave a gap between them, so an end that stopped at the first unused number
    // would leave the second one open.
    channels.open_channel("zarvell.dat", 1, -1, BINARY_MODE);
    channels.open_channel("other.dat", 7, -1, BINARY_MODE);
    EXPECT_EQ(ender.end_with_code(0), 0);
    EXPECT_EQ(p.streams.out, "");
    EXPECT_EQ(channels.open_count(), 0);
    EXPECT_EQ(p.files.open_handles(), 0);
    EXPECT_EQ(p.keyboard.reads, 0);
    EXPECT_EQ(p.process.give_backs, 1);
}

TEST_F(Ends, AReportedErrorOnRedirectedStreamsGoesToStdoutWithoutAKeyWait) {
    start(false);
    // The address prints as two 16-bit halves in hex: 0x10002 has 1 above and 2 below, hence
    // 0001:0002.
    EXPECT_EQ(ender.end_on_error(RunTimeError{error_code(ErrorNumber::input_past_end_of_file), 0x10002}), 255);
    EXPECT_EQ(p.streams.out, "\r\nInput past end of file in module ZARVELL  at address 0001:0002\r\n");
    EXPECT_EQ(p.keyboard.reads, 0);
}

// A window that closes with the program: the normal end and the hang-up's
// wait for a key too, on the console only.
TEST_F(Ends, AWindowThatClosesWithTheProgramWaitsForAKeyAtEveryEnd) {
    const struct {
        bool interactive;
        int (*end)(ProgramEnder&);
        int exit_code;
        const char* what;
    } cases[] = {
        {true, [](ProgramEnder& e) { return e.end_with_code(0); }, 0, "the normal end"},
        {true, [](ProgramEnder& e) { return e.end_on_hang_up(); }, 129, "the hang-up"},
        {false, [](ProgramEnder& e) { return e.end_with_code(0); }, 0, "redirected"},
    };
    for (const auto& c : cases) {
        // Each case gets its own platform, because the counted reads, the screen rows and the
        // spent streams would otherwise carry over from the case before.
        FakePlatform platform{80, 25, {1, 1}};
        platform.process.window_closes = true;
        platform.streams.stdin_console = c.interactive;
        platform.streams.stdout_console = c.interactive;
        Console screen{platform.display, platform.streams};
        ChannelTable no_channels{platform.files};
        ProgramEnder window_ender{screen, no_channels, platform.view()};
        screen.start_console();
        window_ender.set_console_interactive(c.interactive);
        // The key is there in the redirected case too, so zero reads there means that none was
        // asked for, not that none was to be had.
        platform.keyboard.type("k");
        EXPECT_EQ(c.end(window_ender), c.exit_code) << c.what;
        EXPECT_EQ(platform.keyboard.reads, c.interactive ? 1 : 0) << c.what;
        EXPECT_EQ(platform.display.row_trimmed(2), c.interactive ? "Hit any key to return to system" : "") << c.what;
        EXPECT_EQ(platform.streams.out, "") << c.what;
    }
}

// The screen failing while the end writes its text: the text is lost there
// and said on standard error; no key is asked for on a screen that cannot
// show the question, and the end gives everything back.
TEST_F(Ends, AScreenThatFailsDuringTheEndLosesTheTextAndTheEndGoesOn) {
    start(true);
    p.keyboard.type("k");
    // Set only after start, so that the fault meets the text of the end and not the console's own
    // start.
    p.display.fault_to_report = platform::Reason::device_fault;
    EXPECT_EQ(ender.end_on_error(RunTimeError{error_code(ErrorNumber::path_file_access_error), 0}), 255);
    // On standard error the report has the program's name in front and a plain newline behind,
    // without the empty line it opens with on standard output.
    EXPECT_EQ(p.streams.err, "zarvell: Path/File access error in module ZARVELL  at address 0000:0000\n");
    EXPECT_EQ(p.keyboard.reads, 0);
    EXPECT_EQ(p.process.give_backs, 1);
    EXPECT_TRUE(p.display.given_back());
}

TEST_F(Ends, AReportedErrorOnTheConsoleWaitsForAKey) {
    start(true);
    // The text is printed without a line end, so the cursor still stands behind it on row 1 and
    // the report has to move to row 2 by itself.
    console.print_text("enter amount of tickets? ", false);
    p.keyboard.paste("typed ahead");
    p.keyboard.type("k");
    EXPECT_EQ(ender.end_on_error(RunTimeError{error_code(ErrorNumber::path_file_access_error), 0}), 255);
    EXPECT_EQ(p.display.row_trimmed(1), "enter amount of tickets?");
    EXPECT_EQ(p.display.row_trimmed(2), "Path/File access error in module ZARVELL  at address 0000:0000");
    EXPECT_EQ(p.display.row_trimmed(3), "");
    EXPECT_EQ(p.display.row_trimmed(4), "Hit any key to return to system");
    EXPECT_TRUE(p.keyboard.script.empty());  // the typed-ahead keys were dropped, then one was read
    EXPECT_EQ(p.keyboard.reads, 1);
    EXPECT_EQ(p.process.pauses, 1);
    // The request for a key stands on row 4 and ends its line, which leaves the cursor on row 5.
    EXPECT_EQ(console.cursor_row(), 5);
    EXPECT_TRUE(p.display.given_back());
}

TEST_F(Ends, AResizeWhileTheKeyIsAwaitedIsNoKey) {
    start(true);
    p.display.change_screen({platform::ScreenChange::resized, {4, 1}}, 20);
    // The resize reaches the program through the keyboard, ahead of the key. The first read
    // returns it and the wait must go on to a second, hence the two reads below.
    p.keyboard.screen_change();
    p.keyboard.type("k");
    EXPECT_EQ(ender.end_on_error(RunTimeError{error_code(ErrorNumber::path_file_access_error), 0}), 255);
    EXPECT_TRUE(p.keyboard.script.empty());
    EXPECT_EQ(p.keyboard.reads, 2);
    // Skipping the resize as a key is not enough: the console must also have taken over the new
    // height of 20 rows.
    EXPECT_EQ(console.screen_rows(), 20);
}

TEST_F(Ends, TheBreakWritesItsMarkBehindTheTextAndKeepsExitCodeZero) {
    start(true);
    // The cursor stays behind the text, and the mark goes there on the same row, unlike an error
    // report, which starts on a new one.
    console.put_text("enter amount of tickets? 12");
    p.keyboard.type("k");
    EXPECT_EQ(ender.end_on_break(), 0);
    EXPECT_EQ(p.display.row_trimmed(1), "enter amount of tickets? 12*Break*");
    EXPECT_EQ(p.display.row_trimmed(2), "Hit any key to return to system");
    EXPECT_EQ(p.keyboard.reads, 1);
}

TEST_F(Ends, TheBreakOnRedirectedStreamsEndsRightAfterItsMark) {
    start(false);
    EXPECT_EQ(ender.end_on_break(), 0);
    EXPECT_EQ(p.streams.out, "*Break*");
    EXPECT_EQ(p.keyboard.reads, 0);
}

TEST_F(Ends, AHangUpEndsWithItsExitCodeWithoutAKeyWaitAndClosesEveryChannel) {
    start(true);
    channels.open_channel("zarvell.dat", 1, -1, BINARY_MODE);
    // No key is scripted, since a hang-up asks for none here even on a console. Only a window that
    // closes with the program makes it wait, as tested above.
    EXPECT_EQ(ender.end_on_hang_up(), 129);
    EXPECT_EQ(channels.open_count(), 0);
    EXPECT_EQ(p.keyboard.reads, 0);
    EXPECT_TRUE(p.display.given_back());
    EXPECT_EQ(p.process.give_backs, 1);
}

TEST_F(Ends, ACloseThatFailsAtTheEndIsReportedOnceAndTheRestAreClosed) {
    start(false);
    channels.open_channel("a.dat", 1, -1, BINARY_MODE);
    channels.open_channel("b.dat", 2, -1, BINARY_MODE);
    // Only the first close fails. The second channel must still be closed, and the failure turns
    // the exit code from 0 into 255.
    p.files.failures.fail(fakes::FsCall::close, 1, {platform::Reason::other});
    EXPECT_EQ(ender.end_with_code(0), 255);
    EXPECT_EQ(p.streams.out.find("\r\nPath/File access error in module ZARVELL  at address "), 0u);
    // The message begins at position 2, after its line break, so a search from position 10 passes
    // over the first report and would find only a second one.
    EXPECT_EQ(p.streams.out.find("Path/File", 10), std::string::npos);
    EXPECT_EQ(channels.open_count(), 0);
    EXPECT_EQ(p.files.open_handles(), 0);
    EXPECT_EQ(p.keyboard.reads, 0);
}

// The report of a failed close at the normal end is a reported error like
// any other: on the console it waits for a key.
TEST_F(Ends, ACloseThatFailsAtTheNormalEndOnTheConsoleWaitsForAKey) {
    start(true);
    channels.open_channel("a.dat", 1, -1, BINARY_MODE);
    p.files.failures.fail(fakes::FsCall::close, 1, {platform::Reason::other});
    p.keyboard.type("k");
    EXPECT_EQ(ender.end_with_code(0), 255);
    // The screen starts empty with the cursor on row 1: the report goes to row 2, row 3 stays
    // blank and the request follows on row 4.
    EXPECT_EQ(p.display.row_trimmed(4), "Hit any key to return to system");
    EXPECT_EQ(p.keyboard.reads, 1);
}

// Each end tells the platform once which way the run ends: the break and
// the normal end both exit with 0, and a page says which it was.
TEST(EndKinds, EachEndTellsThePlatformOnceWhichWayItEnds) {
    using platform::EndKind;
    // A hang-up is told as a normal end, so the kind alone does not tell the two apart; their exit
    // codes do.
    const struct {
        const char* what;
        int (*end)(ProgramEnder&);
        EndKind told;
    } cases[] = {
        {"normal", [](ProgramEnder& e) { return e.end_with_code(0); }, EndKind::normal},
        {"break", [](ProgramEnder& e) { return e.end_on_break(); }, EndKind::on_break},
        {"error", [](ProgramEnder& e) { return e.end_on_error(RunTimeError{error_code(ErrorNumber::disk_full), 0}); },
         EndKind::on_error},
        {"hang-up", [](ProgramEnder& e) { return e.end_on_hang_up(); }, EndKind::normal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ending e;
        e.start(false);
        c.end(e.ender);
        // Comparing the whole list checks the count as well as the kind: an end told twice fails
        // even if both kinds are right.
        EXPECT_EQ(e.p.process.ends, std::vector<EndKind>{c.told});
    }
}

// Text that standard output refused is said once on stderr at every end,
// and an end that would have been a success is not one; without a loss
// nothing is said.
TEST(LostOutput, EveryEndSaysItOnceAndNoneIsASuccess) {
    // A loss replaces only the exit code 0. An error keeps its 255 and a hang-up its 129, so the
    // graver cause is still what the caller sees.
    const struct {
        const char* what;
        int (*end)(ProgramEnder&);
        int exit_code;       // with nothing lost
        int lost_exit_code;  // with text lost
    } cases[] = {
        {"normal", [](ProgramEnder& e) { return e.end_with_code(0); }, 0, LOST_OUTPUT_EXIT_CODE},
        {"break", [](ProgramEnder& e) { return e.end_on_break(); }, 0, LOST_OUTPUT_EXIT_CODE},
        {"error", [](ProgramEnder& e) { return e.end_on_error(RunTimeError{error_code(ErrorNumber::disk_full), 0}); }, 255, 255},
        {"hang-up", [](ProgramEnder& e) { return e.end_on_hang_up(); }, 129, 129},
    };
    for (const auto& c : cases) {
        for (const bool losing : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (losing ? ", text lost" : ""));
            Ending e;
            e.start(false);
            e.console.print_text("LOTTERY", true);
            if (losing) {
                // The count starts when the failures are set, so the writes of "LOTTERY" do not
                // use it up, and the next two are refused: 8 bytes of "you have" and 2 of its line
                // end, the 10 in the message.
                for (const int nth : {1, 2})
                    e.p.streams.failures.fail(fakes::StreamCall::write_stdout, nth, {});
                e.console.print_text("you have", true);  // the text, then its line end
            }
            // This line gets through after the loss, so the end must remember the earlier failure
            // and not judge by the last write.
            e.console.print_text("game over", true);
            EXPECT_EQ(c.end(e.ender), losing ? c.lost_exit_code : c.exit_code);
            // The total offered is taken from the fake, because the ends write different amounts
            // of text themselves: the break adds its mark, the normal end nothing.
            EXPECT_EQ(e.p.streams.err, losing ? "zarvell: standard output lost 10 of " +
                                                    std::to_string(e.p.streams.lost.offered) + " bytes (refused)\n"
                                              : "");
            EXPECT_EQ(e.p.process.give_backs, 1);
        }
    }
}

}  // namespace
}  // namespace zarvell
