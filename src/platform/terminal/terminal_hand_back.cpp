#include "platform/terminal/terminal_hand_back.h"

#include <utility>

#include "platform/terminal/ecma48.h"

namespace zarvell::platform::terminal {

TerminalHandBack::TerminalHandBack(const TerminalWriter& writer, const TerminalStartProbe& probe,
                                   const TerminalInput& input, SignalNotes& notes)
    : writer_(writer), probe_(probe), input_(input), notes_(notes) {}

void TerminalHandBack::set_key_line(int row, bool shown) {
    key_line_ = shown ? row : 0;
    key_line_drawing_.clear();
    key_line_next_ = 0;
    note();
}

void TerminalHandBack::keep_key_line_run(CellPosition at, std::string_view drawn, int cells) {
    if (at.column != key_line_next_) key_line_drawing_ += writer_.cursor_to(at);
    key_line_drawing_ += drawn;
    key_line_next_ = at.column + cells;
}

std::string TerminalHandBack::bytes_to_end() {
    std::string bytes;
    clear_key_line(bytes);
    cursor_as_found(bytes);
    key_line_ = 0;
    return bytes;
}

// A stop clears the key line with the rest it gives back, and whoever has
// the terminal meanwhile writes below the program's output and may set
// colours: the continue draws the line again and leaves the cursor where the
// other program stopped, so that the output goes on below what it wrote.
std::string TerminalHandBack::bytes_for_a_continue() const {
    std::string bytes(ecma48::DEFAULT_RENDITION);
    if (key_line_ == 0 || key_line_drawing_.empty()) return bytes;
    bytes += ecma48::SAVE_CURSOR;
    bytes += key_line_drawing_;
    bytes += ecma48::RESTORE_CURSOR;
    return bytes;
}

// Left on the screen, the key line would scroll up into the shell's output;
// the cursor gets the shape the terminal said it had, or its own default.
std::string TerminalHandBack::bytes_for_a_signal() const {
    std::string bytes;
    // An end while the probe waits for its answer leaves the alternate screen.
    if (probe_.on_alternate_screen()) bytes += ecma48::MAIN_SCREEN;
    clear_key_line(bytes);
    if (writer_.cursor_hidden() || writer_.shape() != probe_.found_shape()) cursor_as_found(bytes);
    return bytes;
}

void TerminalHandBack::clear_key_line(std::string& out) const {
    if (key_line_ == 0) return;
    out += ecma48::SAVE_CURSOR;
    out += ecma48::DEFAULT_RENDITION;
    out += writer_.cursor_to({key_line_, 1});
    out += ecma48::ERASE_ROW;
    out += ecma48::RESTORE_CURSOR;
}

void TerminalHandBack::cursor_as_found(std::string& out) const {
    out += ecma48::cursor_shape(probe_.found_shape());
    out += ecma48::SHOW_CURSOR;
}

void TerminalHandBack::note() {
    notes_.note_answers_outstanding(input_.answers_outstanding());
    std::string bytes = bytes_for_a_signal();
    if (bytes != noted_hand_back_) {
        noted_hand_back_ = std::move(bytes);
        notes_.note_hand_back(noted_hand_back_);
    }
    bytes = bytes_for_a_continue();
    if (bytes != noted_take_back_) {
        noted_take_back_ = std::move(bytes);
        notes_.note_take_back(noted_take_back_, {writer_.columns(), writer_.terminal_rows()});
    }
}

}  // namespace zarvell::platform::terminal
