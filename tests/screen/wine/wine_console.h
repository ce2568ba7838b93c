#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/pty_screen.h"

// zarvell.exe in a pseudo-terminal under Wine, whose console turns the
// console calls into terminal output and the terminal's keys into key
// events. tests/windows/wine_tests.sh names the program in
// ZARVELL_E2E_WINE_EXE; without it these tests are skipped.
namespace zarvell::testing {

extern const char* const HIT_ANY_KEY;
// Wine's start of a console: well under a second on an idle machine, some
// seconds on a loaded one, so the limit is far above both.
constexpr std::chrono::milliseconds WINE_START{120000};

// The options that run a Windows program (empty: the game) in Wine's
// console, in the folder `cwd` (empty: a fresh one).
PtyScreen::Options wine_console_options(const std::string& cwd = {}, std::string program = {});

// Wine's console takes the terminal out of line mode only after the first
// output, dropping what was typed before: the keys wait for it. It leaves
// ISIG on, so Ctrl-C comes as SIGINT, which Wine hands to the program as the
// console's Ctrl-C event.
bool wait_for_raw_mode(PtyScreen& screen);

// Waits for the game's first question, then for raw mode; when either does
// not come, says what the terminal got and whether the process still runs.
::testing::AssertionResult wine_game_started(PtyScreen& screen, const std::string& question);

// Waits out the pause before the key wait (keys typed during it are
// dropped); true when the game still runs. Wine shows nothing of where the
// game is (its sleep and its wait for a key are both a wait on Wine's
// server), so this is the one timed wait: five times the pause.
bool wait_out_key_pause(PtyScreen& screen);

// Waits out the pause, checks the game still waits, presses a key and
// returns the exit code.
int answer_key_prompt(PtyScreen& screen);

// Ends a game that waits for a line or its last key as a player would. A
// Wine process killed instead leaves its console to be cleaned up while the
// next test starts, and that test's first keys are lost.
void end_game(PtyScreen& screen);

}  // namespace zarvell::testing
