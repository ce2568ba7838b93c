/*
 * Starts a probe program in a pseudo-terminal for each test, sends it bytes and signals, and
 * checks the screen, the cursor, the terminal's settings and the exit status. Probe wraps the
 * PtyScreen and numbers the keys it sends, so that a key's answer is found by its own line on the
 * screen. A test waits with ready() before it relies on the probe's output, and ends with quit()
 * unless a signal has ended the process.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "support/pty_screen.h"
#include "support/run_binary.h"

namespace zarvell::testing {
namespace {

// The platform probe in a pseudo-terminal: it prints "probe ready", a line of
// code page 437 glyphs, and then a line "K<n>:<code>:<scan>" for each key.
class Probe {
public:
    explicit Probe(PtyScreen::Options options = {}) : rows_(options.rows), screen_(with_probe(options)) {}

    PtyScreen& screen() { return screen_; }
    // Its first lines are all on the screen once it waits for a key: on a
    // slow machine (an emulator) the glyph line comes well after the first.
    bool ready() {
        return screen_.wait_for_text("probe ready") && screen_.wait_until_read(screen_.bytes_read(), 0);
    }

    // Sends bytes meant as one key, without waiting for the probe.
    void press(const std::string& bytes) {
        // The count goes up for each key sent, since the next answer is looked for under that
        // number. Bytes sent with screen().send() are not counted and need a key("") later.
        screen_.send(bytes);
        ++keys_;
    }

    // Sends bytes meant as one key; the "code:scan" the probe read for it.
    std::string key(const std::string& bytes) {
        press(bytes);
        const std::string tag = "K" + std::to_string(keys_) + ":";
        std::string line;
        // The row is kept from the poll that found it, so the screen need not be searched again
        // after the wait. A timeout leaves it empty, and "no key" then shows in the failed
        // comparison.
        screen_.wait_until([&] {
            line = row_starting(tag);
            return !line.empty();
        });
        return line.empty() ? "no key" : line.substr(tag.size());
    }

    void quit() {
        // The answer to "q" is not checked here: what counts is that the probe ends by itself with
        // status 0.
        key("q");
        EXPECT_EQ(screen_.wait_exit(), 0);
    }

private:
    static PtyScreen::Options with_probe(PtyScreen::Options options) {
        options.program = ZARVELL_PROBE;
        return options;
    }

    std::string row_starting(const std::string& tag) const {
        for (int r = 1; r <= rows_; ++r) {
            const std::string text = screen_.row(r);
            // Only a match at column 1 counts. The colon in the tag keeps "K1:" from matching the
            // row of "K12:".
            if (text.rfind(tag, 0) == 0) return text;
        }
        return "";
    }

    int rows_;
    PtyScreen screen_;
    int keys_ = 0;
};

// A pseudo-terminal's settings before any program changed them.
std::string fresh_terminal_settings() {
    PtyScreen::Options options;
    // A sleeping process holds the terminal open and leaves its settings alone, so they can be
    // read as they were at the start and compared with those of another new terminal.
    options.shell_command = "exec sleep 30";
    PtyScreen idle(options);
    return idle.terminal_settings();
}

PtyScreen::Options before(const std::string& lines) {
    PtyScreen::Options options;
    options.before = lines;
    return options;
}

TEST(TerminalScreen, OutputStartsAtTheCursorTheTerminalReports) {
    Probe probe(before("one\r\ntwo\r\nthree\r\n"));
    ASSERT_TRUE(probe.ready());
    PtyScreen& s = probe.screen();
    EXPECT_EQ(s.row(1), "one");
    EXPECT_EQ(s.row(3), "three");
    EXPECT_EQ(s.row(4), "probe ready");
    // Code page 437 shown as its glyphs on a UTF-8 terminal, control codes too.
    EXPECT_EQ(s.row(5), "G:\u263a\u00e9\u2588\u2302");
    // Three lines put the start on row 4; the probe's two lines end on rows 4 and 5, which leaves
    // the cursor at the start of row 6.
    EXPECT_EQ(s.cursor_row(), 6);
    EXPECT_EQ(s.cursor_column(), 1);
    probe.quit();
}

TEST(TerminalScreen, OutputStartsMidRowBehindAPromptAndTheProbeLeavesNoTrace) {
    Probe probe(before("prompt> "));
    ASSERT_TRUE(probe.ready());
    // The whole row is compared, so a stray character left between the prompt and the output would
    // fail the test.
    EXPECT_EQ(probe.screen().row(1), "prompt> probe ready");
    probe.quit();
}

TEST(TerminalScreen, OnATerminalThatIsNotUtf8TheLatin1GlyphsAreWrittenAndTheRestAsAQuestionMark) {
    PtyScreen::Options options = before("one\r\n");
    options.utf8 = false;
    Probe probe(options);
    ASSERT_TRUE(probe.ready());
    EXPECT_EQ(probe.screen().row(2), "probe ready");
    // libvterm shows bytes above ASCII with their top bit dropped when it is
    // not in UTF-8, so the bytes are looked at: e acute is 0xE9 there.
    EXPECT_NE(probe.screen().raw_output().find("G:?\xe9??"), std::string::npos);
    // The same bytes as libvterm shows them: 0xE9 without its top bit is 0x69, the letter i.
    EXPECT_EQ(probe.screen().row(3), "G:?i??");
    probe.quit();
}

TEST(TerminalScreen, TheBottomRowIsLeftAloneWhileOutputScrolls) {
    std::string lines;
    // The 24 lines fill rows 1 to 24, and "MARK", without a line end, stays on row 25.
    for (int r = 1; r <= 24; ++r) lines += "r" + std::to_string(r) + "\r\n";
    Probe probe(before(lines + "MARK"));
    ASSERT_TRUE(probe.ready());
    PtyScreen& s = probe.screen();
    // Started on the bottom row, behind "MARK": the text area scrolled once
    // before the output and once after each of its two lines; row 25 stayed.
    EXPECT_EQ(s.row(1), "r4") << s.screen_text();
    // The output began on row 24 in column 5, behind the width of "MARK", and two line ends moved
    // it up to row 22.
    EXPECT_EQ(s.row(22), "    probe ready");
    EXPECT_EQ(s.row(25), "MARK");
    probe.press("s");
    ASSERT_TRUE(s.wait_until([&] { return s.row(23) == "line 30"; }));
    EXPECT_EQ(s.row(25), "MARK");
    EXPECT_EQ(s.row(1), "line 8");
    probe.quit();
    EXPECT_EQ(s.row(25), "MARK");
}

TEST(TerminalScreen, KeysKeepTheirMeaning) {
    // The expected text is "code:scan": keys without a character have code 0 and are told apart by
    // the scan number, while e acute gives 130, its code page 437 value. The euro sign, which that
    // code page lacks, and an unknown sequence both give 0:255.
    const struct {
        const char* what;
        std::string bytes;
        std::string key;
    } keys[] = {
        {"Left", "\x1b[D", "0:75"}, {"Right", "\x1b[C", "0:77"},
        {"Home", "\x1b[H", "0:71"}, {"End", "\x1b[F", "0:79"},
        {"Ctrl-Left", "\x1b[1;5D", "0:115"}, {"Ctrl-Right", "\x1b[1;5C", "0:116"},
        {"Ctrl-End", "\x1b[1;5F", "0:117"}, {"Ctrl-Home", "\x1b[1;5H", "0:119"},
        {"Ctrl-PgDn", "\x1b[6;5~", "0:118"}, {"Ins", "\x1b[2~", "0:82"},
        {"Del", "\x1b[3~", "0:83"}, {"Up", "\x1bOA", "0:72"}, {"F1", "\x1bOP", "0:59"},
        {"F12", "\x1b[24~", "0:134"},
        {"Backspace (the erase character)", "\x7f", "8:0"}, {"Ctrl-H", "\x08", "8:0"},
        {"Enter", "\r", "13:0"}, {"keypad Enter", "\x1bOM", "13:0"},
        {"Ctrl-C", "\x03", "3:0"}, {"Ctrl-S", "\x13", "19:0"}, {"Ctrl-Q", "\x11", "17:0"},
        {"Ctrl-Z", "\x1a", "26:0"}, {"Ctrl-backslash", "\x1c", "28:0"},
        {"Ctrl-V", "\x16", "22:0"}, {"Ctrl-O", "\x0f", "15:0"},
        {"Esc alone", "\x1b", "27:0"}, {"e acute", "\xc3\xa9", "130:0"},
        {"euro sign", "\xe2\x82\xac", "0:255"}, {"unknown sequence", "\x1b[99~", "0:255"},
        {"a", "a", "97:0"},
    };
    Probe probe;
    ASSERT_TRUE(probe.ready());
    // One probe reads them all, and each answer is awaited before the next key goes out. So Esc
    // alone is not joined to the bytes that follow, and a sequence read as two keys would put the
    // later numbers off.
    for (const auto& k : keys) EXPECT_EQ(probe.key(k.bytes), k.key) << k.what;
    probe.quit();
}

TEST(TerminalScreen, KeysTypedBeforeTheTerminalAnsweredAreKept) {
    Probe probe;
    probe.screen().send("x");
    ASSERT_TRUE(probe.ready());
    // Nothing more is sent: the empty key only counts the "x" from above, so that its answer is
    // looked for as key 1.
    EXPECT_EQ(probe.key(""), "120:0");
    probe.quit();
}

TEST(TerminalScreen, CursorIsUnderlineInOverwriteBlockInInsertAndGivenBackInTheShapeItHad) {
    // The user's steady bar, which libvterm tells when asked (DECRQSS).
    Probe probe(before("\x1b[6 q"));
    ASSERT_TRUE(probe.ready());
    PtyScreen& s = probe.screen();
    // The shape changes some time after the key's answer may be on the screen, so it is waited
    // for.
    const auto shape_is = [&](int shape) {
        return s.wait_until([&] { return s.cursor_visible() && s.cursor_shape() == shape; });
    };
    constexpr int BLOCK = 1;  // libvterm's numbers
    constexpr int UNDERLINE = 2;
    constexpr int BAR = 3;
    EXPECT_TRUE(shape_is(UNDERLINE));
    EXPECT_EQ(probe.key("\x1b[2~"), "0:82");
    EXPECT_TRUE(shape_is(BLOCK));
    EXPECT_EQ(probe.key("\x1b[2~"), "0:82");
    EXPECT_TRUE(shape_is(UNDERLINE));
    probe.quit();
    EXPECT_TRUE(s.cursor_visible());
    EXPECT_EQ(s.cursor_shape(), BAR);
    // The terminal's default shape must not be asked for, since the user's own was a different
    // one.
    EXPECT_EQ(s.raw_output().find("\x1b[0 q"), std::string::npos);
    // The bar's shape and the sequence that shows the cursor must stand directly behind each
    // other, in this order.
    EXPECT_NE(s.raw_output().rfind("\x1b[6 q\x1b[?25h"), std::string::npos);
}

TEST(TerminalScreen, SettingsAreGivenBackAtTheEnd) {
    const std::string fresh = fresh_terminal_settings();
    Probe probe;
    ASSERT_TRUE(probe.ready());
    EXPECT_NE(probe.screen().terminal_settings(), fresh);  // raw while it runs
    probe.quit();
    EXPECT_EQ(probe.screen().terminal_settings(), fresh);
}

TEST(TerminalScreen, TerminationSignalsGiveTheTerminalBackAndEndWith128PlusSignal) {
    const std::string fresh = fresh_terminal_settings();
    for (const int sig : {SIGTERM, SIGHUP}) {
        Probe probe;
        ASSERT_TRUE(probe.ready());
        EXPECT_EQ(probe.key("h"), "104:0");  // busy, cursor hidden
        // The signal must come while the cursor is hidden, or finding it visible afterwards would
        // prove nothing.
        ASSERT_TRUE(probe.screen().wait_until([&] { return !probe.screen().cursor_visible(); }));
        kill(probe.screen().pid(), sig);
        // An ordinary exit with 143 for SIGTERM or 129 for SIGHUP, not a death by the signal.
        EXPECT_EQ(probe.screen().wait_exit(), 128 + sig) << sig;
        EXPECT_EQ(probe.screen().terminal_settings(), fresh) << sig;
        EXPECT_TRUE(probe.screen().cursor_visible()) << sig;
    }
}

TEST(TerminalScreen, ACrashSignalGivesTheTerminalBackAndStillKills) {
    const std::string fresh = fresh_terminal_settings();
    PtyScreen::Options options;
    // No core file is left behind, and exec gives the probe the shell's process id, so the signal
    // reaches the probe itself.
    options.shell_command = "ulimit -c 0; exec \"$GAME\"";
    Probe probe(options);
    ASSERT_TRUE(probe.ready());
    kill(probe.screen().pid(), SIGABRT);
    // Here the signal itself must end the process; an exit of its own with 128 + 6 = 134 would
    // fail.
    EXPECT_EQ(probe.screen().wait_exit(), -1);
    EXPECT_TRUE(probe.screen().exited());
    EXPECT_EQ(probe.screen().terminal_settings(), fresh);
}

TEST(TerminalScreen, SigintFromOutsideIsTheBreakAtTheNextKeyRead) {
    Probe probe;
    ASSERT_TRUE(probe.ready());
    kill(probe.screen().pid(), SIGINT);
    EXPECT_TRUE(probe.screen().wait_for_text("BREAK"));
    // This is still looked for as key 1, so the break must not use up a key number.
    EXPECT_EQ(probe.key("a"), "97:0");
    probe.quit();
}

TEST(TerminalScreen, AStopGivesTheTerminalBackAndTheContinueTakesItAgain) {
    const std::string fresh = fresh_terminal_settings();
    Probe probe;
    ASSERT_TRUE(probe.ready());
    PtyScreen& s = probe.screen();
    EXPECT_EQ(probe.key("h"), "104:0");
    ASSERT_TRUE(s.wait_until([&] { return !s.cursor_visible(); }));
    kill(s.pid(), SIGTSTP);
    // The process is only stopped, so there is no exit to wait for. Both conditions are polled
    // together, because the settings and the cursor may change at different moments.
    EXPECT_TRUE(s.wait_until([&] { return s.terminal_settings() == fresh && s.cursor_visible(); }));
    kill(s.pid(), SIGCONT);
    // After the continue the cursor must be hidden again, as it was before the stop, not just the
    // settings changed.
    EXPECT_TRUE(s.wait_until([&] { return s.terminal_settings() != fresh && !s.cursor_visible(); }));
    EXPECT_EQ(probe.key("a"), "97:0");
    probe.quit();
    EXPECT_EQ(s.terminal_settings(), fresh);
}

TEST(TerminalScreen, AWriteToAClosedPipeIsRefusedNotTheEnd) {
    PtyScreen::Options options;
    options.program = ZARVELL_PROBE;
    // The probe writes into a pipe whose reader takes one byte and leaves. The messages go to
    // /dev/tty, as the left side's standard output is that pipe.
    options.shell_command =
        "{ \"$GAME\"; echo \"status=$?\" >/dev/tty; } | { head -c1 >/dev/null; echo reader-gone >/dev/tty; }";
    PtyScreen s(options);
    ASSERT_TRUE(s.wait_for_text("reader-gone"));
    s.send("s");
    s.send("q");
    // Status 0 means that "q" was still read after the failed writes; a death by SIGPIPE would
    // show as 141.
    EXPECT_TRUE(s.wait_for_text("status=0"));
}

}  // namespace
}  // namespace zarvell::testing
