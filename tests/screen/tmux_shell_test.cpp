// The game as the shell runs it, in tmux: a job of an interactive bash
// (stopped, continued in the background, ended by the shell's kill, resized
// while stopped), its output sent to another terminal that goes away, or
// through a pipe to a program that writes it to the same terminal.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "screen/tmux_screen.h"

namespace zarvell::screen {
namespace {

const std::string ASK = "enter amount of tickets?";
const std::string KEY_LINE_START = "1       2       3";

#define REQUIRE_TMUX() \
    if (!TmuxScreen::available()) GTEST_SKIP() << "tmux is not installed"

// bash reporting each job's end at once (set -b), not at the next prompt.
const std::string BASH = "export GAME; PS1='$ ' exec bash --norc --noprofile -i";

int rows_with(TmuxScreen& s, const std::string& text) {
    int n = 0;
    for (const std::string& row : s.rows()) n += row.find(text) != std::string::npos ? 1 : 0;
    return n;
}

bool shows(TmuxScreen& s, const std::string& text) { return rows_with(s, text) > 0; }

// How a process that has ended but is not yet waited for ended (its wait
// status, from the kernel's own record), or nothing while it runs or stops.
// Gone altogether, it was waited for.
std::optional<int> ended_as(int pid) {
    // Read with stdio: a process waited for between the open and the read
    // makes the read fail (ESRCH), which a stream reports by throwing.
    std::string all;
    if (std::FILE* stat = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r")) {
        char buffer[1024];
        all.assign(buffer, std::fread(buffer, 1, sizeof buffer, stat));
        std::fclose(stat);
    }
    if (all.empty()) return -1;
    std::istringstream fields(all.substr(all.rfind(')') + 2));
    std::vector<std::string> field{"pid", "comm"};
    for (std::string f; fields >> f;) field.push_back(f);
    if (field.size() < 52 || field[2] != "Z") return std::nullopt;
    return std::stoi(field[51]);
}

// The game started with the key line shown and "55" typed, and stopped from
// outside; then, if so
// asked, continued in the background (bg) and stopped again by its
// terminal: bash's second report of it.
void start_and_stop(TmuxScreen& s, bool continued_in_background) {
    ASSERT_TRUE(s.wait_for_text("$")) << s.text();
    s.type("set -b; \"$GAME\"");
    s.keys("Enter");
    ASSERT_TRUE(s.wait_for_text(ASK)) << s.text();
    s.keys("C-t");
    ASSERT_TRUE(s.wait_until([&] { return s.row(25).starts_with(KEY_LINE_START); })) << s.text();
    s.type("55");
    ASSERT_TRUE(s.wait_for_text(ASK + " 55")) << s.text();
    const int game = s.child_of_window_process();
    ASSERT_GT(game, 0);
    kill(game, SIGTSTP);
    ASSERT_TRUE(s.wait_for_text("Stopped")) << s.text();
    if (!continued_in_background) return;
    s.type("bg");
    s.keys("Enter");
    ASSERT_TRUE(s.wait_until([&] { return rows_with(s, "Stopped") == 2; })) << s.text();
}

// bash's kill sends a stopped job SIGTERM, then SIGCONT. The terminal was
// given back at the stop and belongs to the shell: the end touches neither
// its modes (which would stop the game again, SIGTTOU) nor its screen, and
// the continue does not take it first. Continued in the background (bg),
// the game is stopped again by its terminal, and the kill ends it there too.
TEST(TmuxShell, TheShellsKillEndsAStoppedGameWith143) {
    REQUIRE_TMUX();
    for (const bool continued_in_background : {false, true}) {
        TmuxScreen s({80, 25, true, BASH});
        ASSERT_NO_FATAL_FAILURE(start_and_stop(s, continued_in_background));
        const int game = s.child_of_window_process();
        ASSERT_GT(game, 0);
        s.type("kill %1");
        s.keys("Enter");
        // The game's end is read from the kernel's record of it: under load
        // bash may print the job's old state at its kill and report the exit
        // only later, or not before another key; that is bash's affair.
        std::optional<int> status;
        EXPECT_TRUE(s.wait_until([&] {
            status = ended_as(game);
            return status.has_value() && (*status != -1 || shows(s, "Exit 143"));
        })) << s.text();
        if (status && *status != -1) {
            EXPECT_TRUE(WIFEXITED(*status)) << *status;
            EXPECT_EQ(WEXITSTATUS(*status), 143);
        }
    }
}

// Stopped from outside and brought back with fg, the game goes on below the
// shell's lines, on a fresh row, with the line being typed drawn again;
// continued in the background first, it is stopped by its terminal until fg.
TEST(TmuxShell, AfterAStopAndFgTheGameGoesOnBelowTheShellsLines) {
    REQUIRE_TMUX();
    for (const bool continued_in_background : {false, true}) {
        TmuxScreen s({80, 25, true, BASH});
        ASSERT_NO_FATAL_FAILURE(start_and_stop(s, continued_in_background));
        s.type("fg");
        s.keys("Enter");
        ASSERT_TRUE(s.wait_until([&] { return s.row(s.cursor_row()) == "55"; })) << s.text();
        int first_stop = 0;
        int last_stop = 0;
        for (int r = 1; r <= 25; ++r) {
            if (!s.row(r).starts_with("[1]+  Stopped")) continue;
            first_stop = first_stop == 0 ? r : first_stop;
            last_stop = r;
        }
        ASSERT_GT(first_stop, 0) << s.text();
        EXPECT_EQ(s.row(first_stop - 1), ASK + " 55") << s.text();
        // "$ fg", or "fg" where bash reported the stop after the prompt.
        EXPECT_TRUE(s.row(last_stop + 1).ends_with("fg")) << s.text();
        EXPECT_GT(s.cursor_row(), last_stop + 1) << s.text();
        s.type("6");
        EXPECT_TRUE(s.wait_until([&] { return s.row(s.cursor_row()) == "556"; })) << s.text();
    }
}

// Resized while stopped, the terminal is followed at fg as after any resize:
// one key line, on the new bottom row, and the text goes on above it.
TEST(TmuxShell, AResizeWhileStoppedLeavesOneKeyLineOnTheNewBottomRow) {
    REQUIRE_TMUX();
    const struct {
        int columns;
        int rows;
    } sizes[] = {{80, 40}, {50, 12}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.rows);
        TmuxScreen s({80, 25, true, BASH});
        ASSERT_NO_FATAL_FAILURE(start_and_stop(s, false));
        s.resize(size.columns, size.rows);
        s.type("fg");
        s.keys("Enter");
        ASSERT_TRUE(s.wait_until([&] {
            return s.row(size.rows).starts_with(KEY_LINE_START) && s.row(s.cursor_row()) == "55";
        })) << s.text();
        EXPECT_EQ(rows_with(s, KEY_LINE_START), 1) << s.text();
        // A round: its lines scroll above the key line and none lands on it.
        s.keys("Enter");
        ASSERT_TRUE(s.wait_until([&] { return s.row(s.cursor_row()) == ASK && s.cursor_column() == 26; }))
            << s.text();
        EXPECT_EQ(rows_with(s, KEY_LINE_START), 1) << s.text();
        EXPECT_TRUE(s.row(size.rows).starts_with(KEY_LINE_START)) << s.text();
    }
}

// Drawn on another terminal than the one typed on (its output redirected to
// it), the game loses that terminal when its emulator goes away: the next
// write fails as a device fault. The report cannot be shown there: it is
// said on standard error, no key is waited for, and the game ends with 255,
// not as a success played on blind.
TEST(TmuxShell, TheTerminalDrawnOnGoingAwayEndsTheGameWithADeviceFault) {
    REQUIRE_TMUX();
    auto display = std::make_optional<TmuxScreen>(TmuxScreen::Options{80, 25, true, "exec sleep 1000"});
    const std::string pts = std::filesystem::read_symlink(
        "/proc/" + std::to_string(display->window_process()) + "/fd/0").string();
    ASSERT_TRUE(pts.starts_with("/dev/pts/")) << pts;
    // The window's shell stays: tmux may lose the last output of a process
    // that has ended.
    TmuxScreen keys({80, 25, true, "\"$GAME\" > " + pts + "; echo \"rc=$?\"; exec sleep 1000"});
    ASSERT_TRUE(display->wait_for_text(ASK)) << display->text();
    display.reset();
    keys.type("5000");
    keys.keys("Enter");
    ASSERT_TRUE(keys.wait_for_text("rc=")) << keys.text();
    EXPECT_TRUE(shows(keys, "rc=255")) << keys.text();
    EXPECT_TRUE(shows(keys, "zarvell: Device I/O error in module ZARVELL  at address ")) << keys.text();
}

// `zarvell | tee log`: the keys from the terminal, the output through tee to
// the same terminal, where the game's display does not see it. The echo of
// the typed keys moves only from where it stands, so the line end at Enter
// lands below it, not on the row where the game would have counted it.
TEST(TmuxShell, TheEchoOfOutputSentThroughAPipeToTheSameTerminalLandsWhereTheCursorIs) {
    REQUIRE_TMUX();
    const std::string old_lines = "i=1; while [ $i -le 5 ]; do echo \"old line $i\"; i=$((i+1)); done\n";
    TmuxScreen s({80, 25, true, old_lines + "\"$GAME\" | tee log; exec sleep 1000"});
    ASSERT_TRUE(s.wait_until([&] { return s.row(8) == ASK && s.cursor_column() == 26; })) << s.text();
    s.type("5");
    ASSERT_TRUE(s.wait_until([&] { return s.row(8) == ASK + " 5"; })) << s.text();
    s.keys("Enter");
    ASSERT_TRUE(s.wait_for_text("money: $ 4995")) << s.text();
    ASSERT_TRUE(s.wait_until([&] { return s.row(s.cursor_row()) == ASK && s.cursor_column() == 26; })) << s.text();
    const std::vector<std::string> before = {"old line 1", "old line 2", "old line 3", "old line 4", "old line 5",
                                             "zarvell", "money: $ 5000", ASK + " 5"};
    for (int r = 1; r <= 8; ++r) EXPECT_EQ(s.row(r), before[static_cast<std::size_t>(r - 1)]) << s.text();
    // tee's copy of the typed line, on the row below its echo.
    EXPECT_EQ(s.row(9), "5") << s.text();
}

}  // namespace
}  // namespace zarvell::screen
