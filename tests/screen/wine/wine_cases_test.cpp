// The screen cases of tests/screen/cases played on zarvell.exe in Wine's
// console, as the pty and the page play them. Wine's console in a terminal
// does not ask where the cursor stands (it takes the top left cell), and
// passes on neither the cursor's shape nor the bell: the cases say which of
// their steps it leaves out.
#include <gtest/gtest.h>

#include <string>

#include "screen/case_player.h"
#include "screen/wine/wine_console.h"
#include "support/run_binary.h"

namespace zarvell::testing {

namespace {

class WineCases : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(WineCases, TheConsoleShowsWhatTheCaseSays) {
    const ScreenCase& c = GetParam();
    if (!under_wine()) GTEST_SKIP() << "ZARVELL_E2E_WINE_EXE does not name zarvell.exe";
    if (c.skipped.contains("wine")) GTEST_SKIP() << "not played in Wine's console";
    PtyScreen::Options options = wine_console_options();
    const PtyScreen::Options played = case_screen_options(c);
    options.cwd = played.cwd;
    options.before = played.before;
    if (!c.clock.empty()) {
        options.preload = ZARVELL_CLOCK_SHIM;
        options.env.push_back("ZARVELL_TEST_CLOCK=" + c.clock);
        for (const std::string& entry : wine_clock_env(ZARVELL_CLOCK_SHIM)) options.env.push_back(entry);
    }
    PtyScreen screen(options);
    ASSERT_TRUE(wait_for_raw_mode(screen)) << screen.screen_text();
    play_case_steps(screen, c, "wine", wait_out_key_pause);
    end_game(screen);
}

INSTANTIATE_TEST_SUITE_P(Cases, WineCases,
                         ::testing::ValuesIn(read_screen_cases(ZARVELL_TEST_DIR "/screen/cases")),
                         [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace zarvell::testing
