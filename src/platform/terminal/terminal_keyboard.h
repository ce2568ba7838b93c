#pragma once
#include <cstdint>

#include "platform/keyboard.h"
#include "platform/terminal/display_for_keys.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_transport.h"

namespace zarvell::platform::terminal {

// The keyboard of a terminal: its bytes, read only when a key is asked for,
// decoded into keys as a PC keyboard reports them. It waits a short while
// for the rest of an escape sequence, which tells a lone Esc from a key's
// sequence.
class TerminalKeyboard : public Keyboard {
public:
    // erase: the terminal's erase character, which its Backspace key sends.
    // display: the display on the same terminal, whose changes end a wait
    // and which knows the encoding the keys come in.
    TerminalKeyboard(TerminalTransport& device, TerminalInput& input, std::uint8_t erase, DisplayForKeys& display);

    bool key_waiting() override;
    KeyRead read_key() override;
    void flush_keys() override;

private:
    // Feeds kept bytes to the decoder until it gives a key; false when none.
    bool decode_kept_bytes();

    TerminalTransport& device_;
    TerminalInput& input_;
    KeyDecoder decoder_;
    DisplayForKeys& display_;
    bool gone_ = false;
};

}  // namespace zarvell::platform::terminal
