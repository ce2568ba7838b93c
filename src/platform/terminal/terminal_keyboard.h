#pragma once
#include "platform/terminal/key_decoder.h"
#include "platform/keyboard.h"
#include "platform/terminal/terminal_input.h"

namespace zarvell::platform::posix {

// The keyboard of a terminal: its bytes, read only when a key is asked for,
// decoded into keys as a PC keyboard reports them.
class PosixKeyboard : public Keyboard {
public:
    explicit PosixKeyboard(TerminalInput& input);

    bool key_waiting() override;
    KeyRead read_key() override;
    void flush_keys() override;

private:
    // Feeds kept bytes to the decoder until it gives a key; false when none.
    bool decode_kept_bytes();

    TerminalInput& input_;
    KeyDecoder decoder_;
    bool gone_ = false;
};

}  // namespace zarvell::platform::posix
