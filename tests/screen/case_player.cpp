/*
 * Turns the steps of a scripted screen case into input for an emulated terminal and GoogleTest
 * checks on what it shows. The steps run in order on one shared screen, so each starts from what
 * the earlier ones left. Most checks poll until the expected state appears or CHECK_TIME runs out,
 * because the program draws at its own pace.
 */
#include "screen/case_player.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>

#include "support/run_binary.h"

namespace zarvell::testing {

namespace {

using std::chrono::milliseconds;

constexpr milliseconds CHECK_TIME{10000};
// libvterm's cursor shapes.
constexpr int BLOCK = 1;
constexpr int UNDERLINE = 2;

// One character per cell from column 1, 'r' for reverse video and '.' for the rest, so a row's
// style can be compared as text.
std::string reverse_cells(const PtyScreen& screen, int row, int columns) {
    std::string cells;
    for (int c = 1; c <= columns; ++c) cells += screen.reverse_at(row, c) ? 'r' : '.';
    return cells;
}

// Leaves `pos` behind the number and the blanks after it: for "3 money" it returns 3 and leaves
// `pos` at 2, the start of "money". Leading blanks of an expected text are therefore lost.
// std::stoi throws if no number stands at `pos`.
int number_at(const std::string& text, std::size_t& pos) {
    std::size_t used = 0;
    const int n = std::stoi(text.substr(pos), &used);
    pos += used;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    return n;
}

// "cursor R C", or "cursor" with hidden, shown, underline or block.
void check_cursor(PtyScreen& screen, const std::string& a) {
    const auto shows = [&](bool visible, int shape) {
        // `visible` and `shape` are copied because the returned function runs after this call has
        // ended. Shape 0 accepts every shape.
        return [&screen, visible, shape] {
            return screen.cursor_visible() == visible && (shape == 0 || screen.cursor_shape() == shape);
        };
    };
    const auto check = [&](const std::function<bool()>& holds) {
        EXPECT_TRUE(screen.wait_until(holds, CHECK_TIME))
            << "the cursor is " << (screen.cursor_visible() ? "shown" : "hidden") << " in shape "
            << screen.cursor_shape();
    };
    // The words must be tried before the numbers, since number_at throws on them.
    if (a == "hidden") return check(shows(false, 0));
    if (a == "shown") return check(shows(true, 0));
    if (a == "underline") return check(shows(true, UNDERLINE));
    if (a == "block") return check(shows(true, BLOCK));
    std::size_t pos = 0;
    const int row = number_at(a, pos);
    const int column = number_at(a, pos);
    EXPECT_TRUE(screen.wait_until(
        [&] { return screen.cursor_row() == row && screen.cursor_column() == column; }, CHECK_TIME))
        << "cursor at " << screen.cursor_row() << "," << screen.cursor_column();
}

void play_step(PtyScreen& screen, const CaseStep& step, const std::function<bool(PtyScreen&)>& idle) {
    // Names the step in every failure below, those from check_cursor included.
    SCOPED_TRACE("line " + std::to_string(step.line) + ": " + step.verb + " " + step.argument);
    const std::string& a = step.argument;
    std::size_t pos = 0;
    if (step.verb == "wait") {
        EXPECT_TRUE(screen.wait_for_text(a, CHECK_TIME)) << screen.screen_text();
    } else if (step.verb == "keys") {
        // Returns without waiting for a reaction; the steps that follow do the waiting.
        screen.send(unescape_keys(a));
    } else if (step.verb == "idle") {
        EXPECT_TRUE(idle(screen)) << "the game does not wait for a key on\n" << screen.screen_text();
    } else if (step.verb == "row") {
        const int row = number_at(a, pos);
        const std::string text = a.substr(pos);
        EXPECT_TRUE(screen.wait_until([&] { return screen.row(row) == text; }, CHECK_TIME))
            << "row " << row << " reads \"" << screen.row(row) << "\" on\n" << screen.screen_text();
    } else if (step.verb == "match") {
        const int row = number_at(a, pos);
        const std::regex pattern(a.substr(pos));
        // The pattern may match anywhere in the row unless it is anchored, while "row" compares
        // the whole row.
        EXPECT_TRUE(screen.wait_until([&] { return std::regex_search(screen.row(row), pattern); }, CHECK_TIME))
            << "row " << row << " reads \"" << screen.row(row) << "\" on\n" << screen.screen_text();
    } else if (step.verb == "cursor") {
        check_cursor(screen, a);
    } else if (step.verb == "style") {
        const int row = number_at(a, pos);
        const std::string cells = a.substr(pos);
        // Only as many columns as the step spells out are compared: "5 ..rr" checks columns 1 to 4
        // of row 5.
        const int columns = static_cast<int>(cells.size());
        EXPECT_TRUE(screen.wait_until([&] { return reverse_cells(screen, row, columns) == cells; }, CHECK_TIME))
            << "row " << row << " has " << reverse_cells(screen, row, columns);
    } else if (step.verb == "bells") {
        const int bells = number_at(a, pos);
        EXPECT_TRUE(screen.wait_until([&] { return screen.bells() == bells; }, CHECK_TIME))
            << "the bell rang " << screen.bells() << " times";
    } else if (step.verb == "running") {
        // Looks once, without waiting.
        EXPECT_FALSE(screen.exited());
    } else if (step.verb == "exit") {
        EXPECT_EQ(screen.wait_exit(CHECK_TIME), number_at(a, pos)) << screen.screen_text();
    } else {
        ADD_FAILURE() << "unknown step";
    }
}

}  // namespace

PtyScreen::Options case_screen_options(const ScreenCase& c) {
    PtyScreen::Options options;
    options.cwd = make_temp_dir();
    // A directory of that name cannot be opened for writing as a file, so storing fails.
    if (c.storage_refused) mkdir((options.cwd + "/zarvell.dat").c_str(), 0755);
    options.before = c.before;
    return options;
}

void play_case_steps(PtyScreen& screen, const ScreenCase& c, const std::string& platform,
                     const std::function<bool(PtyScreen&)>& idle) {
    for (const CaseStep& step : c.steps) {
        // A failed expectation does not stop the loop, so later steps still run.
        if (plays_step(step, platform)) play_step(screen, step, idle);
    }
}

}  // namespace zarvell::testing
