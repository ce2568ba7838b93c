#pragma once
#include <functional>
#include <string>

#include "screen/screen_case.h"
#include "support/pty_screen.h"

namespace zarvell::testing {

// The emulator's options for a case: a fresh folder (holding a folder by the
// ticket file's name where the storage is refused) and the text before the
// start. The clock is the runner's, whose program reads it.
PtyScreen::Options case_screen_options(const ScreenCase& c);

// Plays the case's steps on the screen, as `platform` plays them; each check
// failed is a test failure. `idle` waits until the game waits for a key.
void play_case_steps(PtyScreen& screen, const ScreenCase& c, const std::string& platform,
                     const std::function<bool(PtyScreen&)>& idle = [](PtyScreen& s) { return s.wait_until_idle(); });

}  // namespace zarvell::testing
