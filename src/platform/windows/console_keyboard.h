#pragma once
#include <deque>

#include "platform/keyboard.h"
#include "platform/windows/win32.h"

namespace zarvell::platform::windows {

// The keyboard of a Windows console: its key events, read only when a key is
// asked for, as a PC keyboard reports them. The break (Ctrl-Break, Ctrl-C
// sent as an event) is taken at the next read.
class ConsoleKeyboard : public Keyboard {
public:
    // input: the console's input buffer, or INVALID_HANDLE_VALUE for none.
    explicit ConsoleKeyboard(HANDLE input);

    bool key_waiting() override;
    KeyRead read_key() override;
    void flush_keys() override;

private:
    // Reads the events that are there, without waiting; false when reading
    // failed (the console is gone).
    bool take_events();

    HANDLE input_;
    std::deque<Key> keys_;
    char16_t pending_high_ = 0;
    bool gone_ = false;
};

}  // namespace zarvell::platform::windows
