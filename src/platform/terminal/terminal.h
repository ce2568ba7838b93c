#pragma once
#include <cstdint>

#include "platform/terminal/signal_notes.h"
#include "platform/terminal/terminal_display.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_keyboard.h"
#include "platform/terminal/terminal_transport.h"

namespace zarvell::platform::terminal {

// A terminal reached through one transport, put together once for every
// platform that has one: the bytes that come from it (keys and answers
// alike), its display and its keyboard.
class Terminal {
public:
    // erase: the terminal's erase character, which its Backspace key sends.
    // notes: where a device that writes by itself from its signal handlers
    // is told what to write; none for a device that never does.
    Terminal(TerminalTransport& device, std::uint8_t erase, SignalNotes* notes = nullptr);
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    TerminalDisplay& display() { return display_; }
    TerminalKeyboard& keyboard() { return keyboard_; }

private:
    TerminalInput input_;
    TerminalDisplay display_;
    TerminalKeyboard keyboard_;
};

}  // namespace zarvell::platform::terminal
