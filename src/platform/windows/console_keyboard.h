#pragma once
#include <deque>

#include "platform/keyboard.h"
#include "platform/windows/console_display.h"
#include "platform/windows/win32.h"

namespace zarvell::platform::windows {

// The keyboard of a Windows console: its key events, read only when a key is
// asked for, as a PC keyboard reports them. The break (Ctrl-Break, Ctrl-C
// sent as an event) is taken at the next read. A change of the console's size
// comes among the keys as an event of its own: it is told to the display on
// the same console, and ends a wait for a key.
class ConsoleKeyboard : public Keyboard {
public:
    // input: the console's input buffer, or INVALID_HANDLE_VALUE for none.
    // screen: the display on the same console, or null.
    explicit ConsoleKeyboard(HANDLE input, ConsoleDisplay* screen = nullptr);

    bool key_waiting() override;
    KeyRead read_key() override;
    void flush_keys() override;

private:
    // Reads the events that are there, without waiting; false when reading
    // failed (the console is gone).
    bool take_events();

    HANDLE input_;
    ConsoleDisplay* screen_;
    std::deque<Key> keys_;
    char16_t pending_high_ = 0;
    bool size_changed_ = false;  // a size event not yet reported by read_key
    bool gone_ = false;
};

}  // namespace zarvell::platform::windows
