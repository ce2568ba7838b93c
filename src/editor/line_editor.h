#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "editor/key_table.h"
#include "editor/line_buffer.h"
#include "editor/line_screen.h"
#include "platform/keyboard.h"
#include "platform/streams.h"
#include "runtime/program_ends.h"

namespace zarvell {

// Reads the player's line, from the keyboard with the editing keys, or byte by
// byte from a redirected standard input. The console must have been started.
class LineEditor {
public:
    LineEditor(Console& console, platform::Keyboard& keyboard, platform::Streams& streams);

    // Returns the line at Enter. Throws BreakKey at a break key (the rest of
    // the text written first, so the cursor stands behind it), raises
    // ErrorNumber::input_past_end_of_file when a redirected standard input
    // ends before the line does, and throws KeyboardGone when the keyboard is
    // gone. ends_line: the caller ends the line after it (a redirected
    // output's echo on the screen is then ended here, before the line is
    // handed to the output).
    std::string edit_line(bool ends_line = true);

    bool key_line_shown() const { return key_line_shown_; }
    bool input_is_keyboard() const { return !input_redirected_; }

private:
    struct Input {
        KeyMeaning meaning;
        std::uint8_t code = 0;  // the character, for a key that types one
    };

    // may_wait: no key is known to be waiting, so the read may wait for one.
    Input read_input(bool may_wait);
    Input read_from_keyboard();
    Input read_from_stdin();
    void apply_pending();
    void apply_group(std::string_view group);
    void show(const std::optional<TextChange>& change);
    // Acts on one key that is not typed; true when the line is done.
    bool act(KeyAction action);
    void move_right();
    void jump_to(int position);
    void step_to(int position);
    void switch_key_line();
    std::string finish_line(bool ends_line);
    [[noreturn]] void break_line();

    Console& console_;
    platform::Keyboard& keyboard_;
    platform::Streams& streams_;
    bool input_redirected_;
    bool key_line_shown_ = false;
    bool group_unflushed_ = false;  // a group was shown since the last flush
    LineBuffer line_;
    LineScreen screen_;
};

}  // namespace zarvell
