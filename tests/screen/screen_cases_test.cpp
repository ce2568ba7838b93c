// The screen cases of tests/screen/cases, played in a pty behind libvterm.
// The browser test plays the same files in the page, and the Wine runner
// (tests/screen/wine) in Wine's console.
#include <gtest/gtest.h>

#include <string>

#include "screen/case_player.h"
#include "support/run_binary.h"

namespace zarvell::testing {

namespace {

class ScreenCases : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenCases, TheScreenShowsWhatTheCaseSays) {
    const ScreenCase& c = GetParam();
    if (c.skipped.contains("pty")) GTEST_SKIP() << "not played in the pty";
    PtyScreen::Options options = case_screen_options(c);
    if (!c.clock.empty()) {
        options.preload = ZARVELL_CLOCK_SHIM;
        options.env = {"ZARVELL_TEST_CLOCK=" + c.clock};
    }
    PtyScreen screen(options);
    play_case_steps(screen, c, "pty");
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenCases,
                         ::testing::ValuesIn(read_screen_cases(ZARVELL_TEST_DIR "/screen/cases")),
                         [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace zarvell::testing
