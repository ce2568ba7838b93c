#include "platform/terminal/terminal_display.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/code_page_437.h"
#include "platform/terminal/ecma48.h"

namespace zarvell::platform::terminal {

TerminalDisplay::TerminalDisplay(TerminalTransport& device, TerminalInput& input, SignalNotes& notes)
    : notes_(notes),
      hand_back_(writer_, probe_, input, notes),
      writer_(device, notes, hand_back_),
      probe_(device, input, writer_),
      resumes_seen_(notes.resumes()),
      resizes_seen_(notes.resizes()) {}

void TerminalDisplay::put_char(std::string& out, std::uint8_t c) const {
    if (c >= 0x20 && c < 0x7F) out += static_cast<char>(c);
    else if (probe_.encoding() == Encoding::utf8) append_utf8(out, unicode_of_cp437(c));
    else out += static_cast<char>(latin1_of_cp437(c).value_or('?'));
}

void TerminalDisplay::put_run(CellPosition at, std::span<const std::uint8_t> chars, CellStyle style) {
    // What passes the right edge of a terminal narrower than the text would
    // run on into the next row.
    const int columns = writer_.columns();
    // Nor is a row below the terminal's last drawn: the key line's on a
    // terminal of one row would land on the text.
    if (at.column > columns || at.row > writer_.rows()) return;
    chars = chars.first(std::min(chars.size(), static_cast<std::size_t>(columns - at.column + 1)));
    const int cells = static_cast<int>(chars.size());
    probe_.before_drawing(at, cells);
    writer_.begin_drawing();
    writer_.move_to(at);
    std::string text;
    if (style == CellStyle::reverse) text += ecma48::REVERSE_VIDEO;
    bool ascii = true;
    for (const std::uint8_t c : chars) {
        put_char(text, c);
        ascii = ascii && c >= 0x20 && c < 0x7F;
    }
    if (style == CellStyle::reverse) text += ecma48::NORMAL_VIDEO;
    if (at.row == hand_back_.key_line()) hand_back_.keep_key_line_run(at, text, cells);
    if (writer_.moves_relatively() && at.row == writer_.rows()) {
        // The bottom row is the display's own, wherever the echo stands.
        writer_.hide_from_shown();
        writer_.put(ecma48::SAVE_CURSOR);
        writer_.put(writer_.cursor_to(at));
        writer_.put(text);
        writer_.put(ecma48::RESTORE_CURSOR);
        return;
    }
    // After the last column the cursor waits there, and where a glyph leaves
    // it is the terminal's to say (some draw them two cells wide).
    writer_.put_run(text, cells, ascii && at.column + cells <= columns);
}

void TerminalDisplay::scroll_up(int first_row, int last_row) {
    last_row = std::min(last_row, writer_.rows());
    if (last_row < first_row) return;
    writer_.begin_drawing();
    // The rows move under the cursor: as much a jump as drawing elsewhere.
    writer_.hide_from_shown();
    if (writer_.moves_relatively()) {
        // The echo's rows move up as a line feed moves them: the cursor a row
        // down, the terminal scrolling at its bottom.
        writer_.put(ecma48::INDEX);
        return;
    }
    if (first_row == last_row) {
        // A scroll region needs two rows: tmux and xterm ignore one of one.
        // A band of one row scrolled is that row blanked.
        writer_.move_to({first_row, 1});
        writer_.put(ecma48::ERASE_ROW);
        return;
    }
    // A scroll region keeps the rows outside the band where they are;
    // setting one may home the cursor.
    const int offset = writer_.row_offset();
    writer_.put(ecma48::scroll_region(first_row + offset, last_row + offset));
    writer_.lose_cursor();
    writer_.move_to({last_row, 1});
    writer_.put(ecma48::INDEX);
    writer_.put(ecma48::RESET_SCROLL_REGION);
    writer_.lose_cursor();
}

void TerminalDisplay::show_cursor(CursorShape shape) {
    writer_.show_cursor(shape == CursorShape::block ? ecma48::BLOCK_SHAPE : ecma48::UNDERLINE_SHAPE);
}

void TerminalDisplay::give_back() {
    writer_.move_to_wanted();
    writer_.put(hand_back_.bytes_to_end());
    writer_.cursor_given_back(probe_.found_shape());
    hand_back_.note();
}

void TerminalDisplay::bell() { writer_.put(ecma48::BELL); }

void TerminalDisplay::flush() {
    probe_.before_flush();
    writer_.flush();
    // Once the start is over, the echo alone is the display's: the output
    // goes elsewhere, maybe to this terminal too.
    if (echo_only_) writer_.move_relatively();
}

bool TerminalDisplay::screen_changed() {
    return notes_.resizes() != resizes_seen_ || notes_.resumes() != resumes_seen_;
}

ChangedScreen TerminalDisplay::take_screen_change() {
    const bool resized = notes_.resizes() != resizes_seen_;
    const bool resumed = notes_.resumes() != resumes_seen_;
    resizes_seen_ = notes_.resizes();
    resumes_seen_ = notes_.resumes();
    if (!resized && !resumed) return {};
    const std::optional<CellPosition> was = writer_.wanted_cursor();
    const int old_offset = writer_.row_offset();
    writer_.take_size();
    writer_.lose_cursor();
    const CellPosition cursor = cursor_after_change(resumed, old_offset);
    if (resumed) {
        // Where nothing was written meanwhile, the output goes on in place.
        const bool in_place = !resized && was && was->row == cursor.row && was->column == cursor.column;
        return {in_place ? ScreenChange::none : ScreenChange::taken_back, cursor};
    }
    // The text, the key line with it, moved as far as the cursor did.
    forget_key_line(was ? cursor.row - was->row : 0);
    return {ScreenChange::resized, cursor};
}

// The terminal tells where the cursor went; one that cannot tell keeps it on
// its row where that still is, else brings it to the bottom, as a terminal
// does when it shrinks. After a stop the other program's output is taken to
// end on the bottom row.
CellPosition TerminalDisplay::cursor_after_change(bool resumed, int old_offset) {
    const int rows = writer_.rows();
    const int terminal_rows = writer_.terminal_rows();
    CellPosition terminal{terminal_rows, 1};
    const std::optional<CellPosition> wanted = writer_.wanted_cursor();
    if (const std::optional<CellPosition> at = probe_.cursor_now()) {
        terminal = *at;
    } else if (!resumed && wanted) {
        terminal = {std::min(wanted->row + old_offset, terminal_rows), wanted->column};
    }
    // On a terminal taller than the display, the display goes where the
    // cursor is, not the cursor where the display was.
    writer_.keep_in_view(terminal.row);
    return {std::clamp(terminal.row - writer_.row_offset(), 1, rows), std::max(terminal.column, 1)};
}

// The key line drawn before a resize stands where the text took it, shift
// rows from its row; it is cleared there, and drawn again where the new
// size wants it. What stands below it is its own rest, where a narrower
// terminal wrapped it (tmux does), or rows the terminal added.
void TerminalDisplay::forget_key_line(int shift) {
    const int key_line = hand_back_.key_line();
    if (key_line == 0) return;
    const int row = key_line + shift;
    if (row >= 1 && row <= writer_.rows()) {
        writer_.begin_drawing();
        writer_.put(writer_.cursor_to({row, 1}));
        writer_.put(ecma48::ERASE_BELOW);
        writer_.lose_cursor();
    }
    hand_back_.set_key_line(key_line, false);
}

}  // namespace zarvell::platform::terminal
