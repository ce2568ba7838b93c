// The screen cases of tests/screen/cases, played in a pty behind libvterm.
// The browser test plays the same files in the page.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>
#include <string>

#include "support/pty_screen.h"
#include "support/run_binary.h"
#include "screen/screen_case.h"

namespace zarvell::testing {

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

namespace {

using std::chrono::milliseconds;

constexpr milliseconds CHECK_TIME{10000};

std::string reverse_cells(const PtyScreen& screen, int row, int columns) {
    std::string cells;
    for (int c = 1; c <= columns; ++c) cells += screen.reverse_at(row, c) ? 'r' : '.';
    return cells;
}

int number_at(const std::string& text, std::size_t& pos) {
    std::size_t used = 0;
    const int n = std::stoi(text.substr(pos), &used);
    pos += used;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    return n;
}

PtyScreen::Options options_for(const ScreenCase& c) {
    PtyScreen::Options options;
    options.cwd = make_temp_dir();
    if (c.storage_refused) mkdir((options.cwd + "/zarvell.dat").c_str(), 0755);
    if (!c.clock.empty()) {
        options.preload = ZARVELL_CLOCK_SHIM;
        options.env = {"ZARVELL_TEST_CLOCK=" + c.clock};
    }
    return options;
}

void play_step(PtyScreen& screen, const CaseStep& step) {
    SCOPED_TRACE("line " + std::to_string(step.line) + ": " + step.verb + " " + step.argument);
    const std::string& a = step.argument;
    std::size_t pos = 0;
    if (step.verb == "wait") {
        EXPECT_TRUE(screen.wait_for_text(a, CHECK_TIME)) << screen.screen_text();
    } else if (step.verb == "keys") {
        screen.send(unescape_keys(a));
    } else if (step.verb == "sleep") {
        screen.pump(milliseconds(number_at(a, pos)));
    } else if (step.verb == "row") {
        const int row = number_at(a, pos);
        const std::string text = a.substr(pos);
        EXPECT_TRUE(screen.wait_until([&] { return screen.row(row) == text; }, CHECK_TIME))
            << "row " << row << " reads \"" << screen.row(row) << "\" on\n" << screen.screen_text();
    } else if (step.verb == "match") {
        const int row = number_at(a, pos);
        const std::regex pattern(a.substr(pos));
        EXPECT_TRUE(screen.wait_until([&] { return std::regex_search(screen.row(row), pattern); }, CHECK_TIME))
            << "row " << row << " reads \"" << screen.row(row) << "\" on\n" << screen.screen_text();
    } else if (step.verb == "cursor") {
        const int row = number_at(a, pos);
        const int column = number_at(a, pos);
        EXPECT_TRUE(screen.wait_until(
            [&] { return screen.cursor_row() == row && screen.cursor_column() == column; }, CHECK_TIME))
            << "cursor at " << screen.cursor_row() << "," << screen.cursor_column();
    } else if (step.verb == "style") {
        const int row = number_at(a, pos);
        const std::string cells = a.substr(pos);
        const int columns = static_cast<int>(cells.size());
        EXPECT_TRUE(screen.wait_until([&] { return reverse_cells(screen, row, columns) == cells; }, CHECK_TIME))
            << "row " << row << " has " << reverse_cells(screen, row, columns);
    } else if (step.verb == "bells") {
        const int bells = number_at(a, pos);
        EXPECT_TRUE(screen.wait_until([&] { return screen.bells() == bells; }, CHECK_TIME))
            << "the bell rang " << screen.bells() << " times";
    } else if (step.verb == "running") {
        EXPECT_FALSE(screen.exited());
    } else if (step.verb == "exit") {
        EXPECT_EQ(screen.wait_exit(CHECK_TIME), number_at(a, pos)) << screen.screen_text();
    } else {
        ADD_FAILURE() << "unknown step";
    }
}

class ScreenCases : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenCases, TheScreenShowsWhatTheCaseSays) {
    const ScreenCase& c = GetParam();
    PtyScreen screen(options_for(c));
    for (const CaseStep& step : c.steps) play_step(screen, step);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenCases,
                         ::testing::ValuesIn(read_screen_cases(ZARVELL_TEST_DIR "/screen/cases")),
                         [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace zarvell::testing
