// The bytes a signal handler writes by itself: those that give the screen
// back at an end, and those that take it again after a stop.
#include "platform/terminal/terminal_display.h"

#include <utility>

#include "platform/terminal/ecma48.h"

namespace zarvell::platform::terminal {

void TerminalDisplay::keep_owned_run(CellPosition at, std::string_view drawn, int cells) {
    if (at.column != owned_row_next_) owned_row_drawing_ += cursor_to(at);
    owned_row_drawing_ += drawn;
    owned_row_next_ = at.column + cells;
}

// A stop clears the owned row with the rest it gives back, and whoever has
// the terminal meanwhile writes below the program's output and may set
// colours: the continue draws the row again and leaves the cursor where the
// other program stopped, so that the output goes on below what it wrote.
std::string TerminalDisplay::take_back() const {
    std::string bytes(ecma48::DEFAULT_RENDITION);
    if (owned_row_ == 0 || owned_row_drawing_.empty()) return bytes;
    bytes += ecma48::SAVE_CURSOR;
    bytes += owned_row_drawing_;
    bytes += ecma48::RESTORE_CURSOR;
    return bytes;
}

// Left on the screen, the key line would scroll up into the shell's output;
// the cursor gets the shape the terminal said it had, or its own default.
std::string TerminalDisplay::hand_back() const {
    std::string bytes;
    // An end while the probe waits for its answer leaves the alternate screen.
    if (alternate_) bytes += ecma48::MAIN_SCREEN;
    clear_owned_row(bytes);
    const bool hidden = visibility_set_ && !shown_;
    if (hidden || shape_ != found_shape_) cursor_as_found(bytes);
    return bytes;
}

void TerminalDisplay::clear_owned_row(std::string& out) const {
    if (owned_row_ == 0) return;
    out += ecma48::SAVE_CURSOR;
    out += ecma48::DEFAULT_RENDITION;
    out += cursor_to({owned_row_, 1});
    out += ecma48::ERASE_ROW;
    out += ecma48::RESTORE_CURSOR;
}

void TerminalDisplay::cursor_as_found(std::string& out) const {
    out += ecma48::cursor_shape(found_shape_);
    out += ecma48::SHOW_CURSOR;
}

// What a signal writes by itself: at an end, and when a stop is over.
void TerminalDisplay::note_for_signals() {
    notes_.note_answers_outstanding(input_.answers_outstanding());
    std::string bytes = hand_back();
    if (bytes != noted_hand_back_) {
        noted_hand_back_ = std::move(bytes);
        notes_.note_hand_back(noted_hand_back_);
    }
    bytes = take_back();
    if (bytes != noted_take_back_) {
        noted_take_back_ = std::move(bytes);
        notes_.note_take_back(noted_take_back_);
    }
}

}  // namespace zarvell::platform::terminal
