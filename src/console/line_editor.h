#pragma once
#include <string>

#include "console/console.h"
#include "platform/keyboard.h"
#include "platform/streams.h"

namespace zarvell {

constexpr int MAX_LINE = 255;
constexpr int TYPE_AHEAD_GROUP = 16;

// Thrown by the editor when a break key is read; the program's end takes it.
struct BreakKey {};

// Reads the player's line, from the keyboard with the editing keys, or byte by
// byte from a redirected standard input.
class LineEditor {
public:
    LineEditor(Console& console, platform::Keyboard& keyboard, platform::Streams& streams);

    // Returns the line at Enter. Throws BreakKey at a break key, raises 62 when
    // a redirected standard input ends before the line does.
    std::string edit_line();

    bool key_line_shown() const { return key_line_shown_; }
    bool input_is_keyboard() const { return !input_redirected_; }

private:
    Console& console_;
    platform::Keyboard& keyboard_;
    platform::Streams& streams_;
    bool input_redirected_;
    bool key_line_shown_ = false;
};

}  // namespace zarvell
