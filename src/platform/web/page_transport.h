#pragma once
#include "platform/terminal/terminal_transport.h"

namespace zarvell::platform::web {

// The terminal of the page: the game's bytes go to the terminal emulator, and
// what it hands on (typed keys, its answers to the game's questions) comes
// back through a queue the page fills. A wait gives the browser back its event
// loop until bytes come or the time runs out.
class PageTransport : public terminal::TerminalTransport {
public:
    void write(std::string_view bytes) override;
    terminal::InputWait read(std::string& into, int timeout_ms, bool wake_on_break) override;
    void discard_input() override;
    // The page has no break from outside: Ctrl-C arrives as a key.
    bool take_break_request() override { return false; }
    std::int64_t milliseconds_now() override;
    bool can_ask() override { return true; }
    // The emulator neither echoes nor holds back its answers.
    void set_answer_mode(bool) override {}
    terminal::TerminalSize size() override;
};

}  // namespace zarvell::platform::web
