#include "platform/terminal/terminal_keyboard.h"

namespace zarvell::platform::terminal {

namespace {
// How long the rest of a sequence may take after its first byte. A lone Esc
// shows by nothing following it in this time; a terminal sends a key's whole
// sequence at once, and this leaves room for a slow remote line.
constexpr int SEQUENCE_WAIT_MS = 100;
}  // namespace

TerminalKeyboard::TerminalKeyboard(TerminalTransport& device, TerminalInput& input, std::uint8_t erase,
                                   DisplayForKeys& display)
    : device_(device), input_(input), decoder_(erase), display_(display) {}

bool TerminalKeyboard::decode_kept_bytes() {
    if (input_.empty()) return decoder_.has_key();
    // Finding out the encoding may ask the terminal, whose answers are then
    // taken out of the kept bytes.
    const Encoding encoding = display_.encoding_for_keys();
    while (!decoder_.has_key() && !input_.empty()) decoder_.feed(input_.take(), encoding);
    return decoder_.has_key();
}

bool TerminalKeyboard::key_waiting() {
    if (decoder_.has_key() || decoder_.incomplete() || !input_.empty()) return true;
    if (gone_) return false;
    // What came may be the rest of an answer, which is no key.
    return input_.fill(0, false) == InputWait::bytes && !input_.empty();
}

KeyRead TerminalKeyboard::read_key() {
    for (;;) {
        if (device_.take_break_request()) return {KeyStatus::brk, {}};
        // The signal of the change ends the wait for input, as a break does.
        if (display_.screen_changed()) return {KeyStatus::screen_changed, {}};
        if (decode_kept_bytes()) return {KeyStatus::key, decoder_.take_key()};
        if (gone_) {
            if (!decoder_.incomplete()) return {KeyStatus::gone, {}};
            decoder_.timeout();
            continue;
        }
        const int wait = decoder_.incomplete() ? SEQUENCE_WAIT_MS : -1;
        switch (input_.fill(wait, true)) {
            case InputWait::bytes:
            case InputWait::interrupted: break;
            case InputWait::timeout: decoder_.timeout(); break;
            case InputWait::closed: gone_ = true; break;
        }
    }
}

void TerminalKeyboard::flush_keys() {
    input_.discard();
    decoder_.reset();
}

}  // namespace zarvell::platform::terminal
