#pragma once
#include <cstdint>

#include "platform/keyboard.h"

namespace zarvell {

// What a key does in the line editor.
enum class KeyAction : std::uint8_t {
    type,             // the character goes into the text
    enter,            // ends the line
    left,             // cursor one place left
    right,            // cursor one place right; behind the text, types a blank
    home,             // cursor to the start
    end,              // cursor behind the last character
    word_left,        // cursor to the start of this or the previous word
    word_right,       // cursor to the start of the next word
    delete_to_end,    // deletes from the cursor to the end
    erase_line,       // deletes the whole text
    nothing,
    brk,              // the break: the program ends
    backspace,        // deletes the character before the cursor
    delete_char,      // deletes the character under the cursor
    tab,              // blanks up to the next multiple of 8
    switch_insert,    // insert mode on or off
    switch_key_line,  // the function-key line on or off
    function_key,     // would type the key's text; none is ever set
    bell,
};

struct KeyMeaning {
    KeyAction action = KeyAction::type;
    bool ends_insert = false;  // insert mode goes off before the key acts
};

// A key from the keyboard: a character, or (code 0) an extended key named by
// its scan code; code 0 with scan 0 is Ctrl-Break.
KeyMeaning meaning_of_key(platform::Key key);

// A byte of a redirected standard input acts as the character with that code.
KeyMeaning meaning_of_character(std::uint8_t code);

}  // namespace zarvell
