#pragma once

#include <csignal>

namespace zarvell::testing {

// A child about to become the game starts as a shell would start it from a
// fresh login: every signal at its default action and none blocked. Whoever
// runs the tests may have ignored some (nohup ignores SIGHUP) and the game
// keeps an ignored signal ignored, so without this a test of the hang-up
// would test the caller's shell instead. Only calls that are safe between
// fork and exec.
inline void give_signals_their_defaults() {
    struct sigaction fresh {};
    fresh.sa_handler = SIG_DFL;
    sigemptyset(&fresh.sa_mask);
    for (int sig = 1; sig < NSIG; ++sig) {
        if (sig == SIGKILL || sig == SIGSTOP) continue;
        sigaction(sig, &fresh, nullptr);  // fails harmlessly for numbers that are no signal
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

}  // namespace zarvell::testing
