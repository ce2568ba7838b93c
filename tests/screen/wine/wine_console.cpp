/*
 * Starts a Windows program in Wine's console on a pty and steers it through its start and its end.
 * The options come first, then a wait for raw mode before keys are sent; at the end, a key prompt
 * is answered only after a pause has been sat out. The waits keep reading the screen, and the
 * helpers share the PtyScreen given by the caller.
 */
#include "screen/wine/wine_console.h"

#include <gtest/gtest.h>
#include <termios.h>

#include <cstdlib>

namespace zarvell::testing {

using std::chrono::milliseconds;

const char* const HIT_ANY_KEY = "Hit any key to return to system";

// An empty program means the one named by ZARVELL_E2E_WINE_EXE. Both paths travel in the
// environment and are expanded inside double quotes, so a path with spaces stays one word.
PtyScreen::Options wine_console_options(const std::string& cwd, std::string program) {
    PtyScreen::Options o;
    o.cwd = cwd;
    if (program.empty()) program = std::getenv("ZARVELL_E2E_WINE_EXE");
    o.env = {"ZARVELL_WINE_CONSOLE_EXE=" + program};
    const char* wine = std::getenv("ZARVELL_E2E_WINE");
    o.env.push_back("ZARVELL_WINE_CONSOLE_LOADER=" + std::string(wine ? wine : "/usr/lib/wine/wine64"));
    o.shell_command = "exec \"$ZARVELL_WINE_CONSOLE_LOADER\" \"$ZARVELL_WINE_CONSOLE_EXE\"";
    return o;
}

bool wait_for_raw_mode(PtyScreen& screen) {
    return screen.wait_until(
        [&] {
            termios t{};
            // The settings are read through the master side; line editing and echo must both be
            // off, as either one still on means the terminal is not yet raw.
            return tcgetattr(screen.master_fd(), &t) == 0 && (t.c_lflag & (ICANON | ECHO)) == 0;
        },
        WINE_START);
}

// Pumps for a full second rather than sleeping, so output is still taken in meanwhile; false means
// the program ended and no key is needed.
bool wait_out_key_pause(PtyScreen& screen) {
    screen.pump(milliseconds(1000));
    return !screen.ended();
}

::testing::AssertionResult wine_game_started(PtyScreen& screen, const std::string& question) {
    const auto begun = std::chrono::steady_clock::now();
    // The two waits run one after the other, each with its own WINE_START limit, so the time
    // reported below can exceed one limit.
    if (screen.wait_for_text(question, WINE_START) && wait_for_raw_mode(screen)) return ::testing::AssertionSuccess();
    const auto waited = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - begun);
    return ::testing::AssertionFailure() << "no \"" << question << "\" in raw mode after " << waited.count()
                                         << " s; the terminal got " << screen.raw_output().size() << " bytes, "
                                         << (screen.ended() ? "the process has ended" : "the process still runs")
                                         << "; the screen:\n"
                                         << screen.screen_text();
}

// A program that ended early is recorded as a test failure, yet the exit is still collected and
// returned.
int answer_key_prompt(PtyScreen& screen) {
    EXPECT_TRUE(wait_out_key_pause(screen)) << screen.screen_text();
    screen.send("x");
    return screen.wait_exit(milliseconds(10000));
}

void end_game(PtyScreen& screen) {
    if (screen.ended()) return;
    if (screen.screen_text().find(HIT_ANY_KEY) == std::string::npos) {
        // It may be about to show the prompt of its own end: a Ctrl-C then
        // comes in its pause, which ends it too.
        screen.send("\x03");
        if (!screen.wait_for_text(HIT_ANY_KEY)) return;
    }
    // The exit code is not checked here, unlike in answer_key_prompt, which hands it to its
    // caller.
    if (wait_out_key_pause(screen)) screen.send("x");
    screen.wait_exit(milliseconds(10000));
}

}  // namespace zarvell::testing
