#include "platform/terminal/terminal_display.h"

#include <algorithm>

#include "platform/code_page_437.h"
#include "platform/terminal/ecma48.h"

namespace zarvell::platform::terminal {

namespace {

// For a device that never writes by itself: nothing to note, never resumed.
class NoSignalNotes : public SignalNotes {
public:
    void note_cursor(bool, int) override {}
    void note_hand_back(std::string_view) override {}
    void note_take_back(std::string_view) override {}
    int resumes() override { return 0; }
    int resizes() override { return 0; }
    void note_answers_outstanding(int) override {}
};

SignalNotes& notes_or_none(SignalNotes* notes) {
    static NoSignalNotes none;
    return notes != nullptr ? *notes : none;
}

// The console counts its rows in 8 bits.
constexpr int MOST_ROWS = 255;

}  // namespace

TerminalDisplay::TerminalDisplay(TerminalTransport& device, TerminalInput& input, SignalNotes* notes)
    : device_(device), input_(input), notes_(notes_or_none(notes)) {
    resumes_moved_ = resumes_seen_ = notes_.resumes();
    resizes_seen_ = notes_.resizes();
    take_size();
}

void TerminalDisplay::take_size() {
    const TerminalSize size = device_.size();
    if (size.columns > 0) columns_ = size.columns;
    if (size.rows <= 0) return;
    rows_ = std::min(size.rows, MOST_ROWS);
    row_offset_ = size.rows - rows_;
}

std::string TerminalDisplay::cursor_to(CellPosition at) const {
    return ecma48::cursor_to(at.row + row_offset_, at.column);
}

void TerminalDisplay::move_to(CellPosition at) {
    // Whoever had the terminal while the program was stopped moved its cursor.
    if (notes_.resumes() != resumes_moved_) {
        resumes_moved_ = notes_.resumes();
        at_.reset();
    }
    if (at_ && at_->row == at.row && at_->column == at.column) return;
    const bool same_row = at_ && at_->row == at.row;
    if (same_row && at.column == at_->column - 1) {
        // One cell back, as a typed erase does: not seen as a jump.
        pending_ += ecma48::BACKSPACE;
    } else {
        hide_before_jump();
        if (same_row && at.column < at_->column) pending_ += ecma48::cursor_left(at_->column - at.column);
        else if (same_row) pending_ += ecma48::cursor_right(at.column - at_->column);
        else pending_ += cursor_to(at);
    }
    at_ = at;
}

void TerminalDisplay::hide_before_jump() {
    if (drawn_while_shown_ > 0) hide_from_shown();
}

void TerminalDisplay::hide_from_shown() {
    if (!shown_ || !wanted_shown_) return;
    pending_.insert(shown_from_, ecma48::HIDE_CURSOR);
    shown_ = false;
    visibility_set_ = true;
    notes_.note_cursor(true, shape_);
}

void TerminalDisplay::put_char(std::uint8_t c) {
    if (c >= 0x20 && c < 0x7F) pending_ += static_cast<char>(c);
    else if (utf8_) append_utf8(pending_, unicode_of_cp437(c));
    else pending_ += static_cast<char>(latin1_of_cp437(c).value_or('?'));
}

// Characters and blank rows are in the default colours, not in those the
// shell left set: they are reset once, before anything is drawn or scrolled.
void TerminalDisplay::begin_drawing() {
    if (drawn_) return;
    drawn_ = true;
    pending_ += ecma48::DEFAULT_RENDITION;
}

void TerminalDisplay::put_run(CellPosition at, std::span<const std::uint8_t> chars, CellStyle style) {
    // What passes the right edge of a terminal narrower than the text would
    // run on into the next row.
    if (at.column > columns_) return;
    chars = chars.first(std::min(chars.size(), static_cast<std::size_t>(columns_ - at.column + 1)));
    if (encoding_unknown_ && chars.size() >= 2 && at.column <= columns_ - 2) find_encoding(at);
    begin_drawing();
    move_to(at);
    const std::size_t run_from = pending_.size();
    if (style == CellStyle::reverse) pending_ += ecma48::REVERSE_VIDEO;
    bool ascii = true;
    for (const std::uint8_t c : chars) {
        put_char(c);
        ascii = ascii && c >= 0x20 && c < 0x7F;
    }
    if (style == CellStyle::reverse) pending_ += ecma48::NORMAL_VIDEO;
    if (at.row == owned_row_) {
        keep_owned_run(at, std::string_view(pending_).substr(run_from), static_cast<int>(chars.size()));
    }
    if (shown_) {
        drawn_while_shown_ += static_cast<int>(chars.size());
        if (drawn_while_shown_ > 1) hide_from_shown();
    }
    // After the last column the cursor waits there, and where a glyph leaves
    // it is the terminal's to say (some draw them two cells wide).
    const int next = at.column + static_cast<int>(chars.size());
    if (ascii && next <= columns_) at_ = CellPosition{at.row, next};
    else at_.reset();
}

void TerminalDisplay::scroll_up(int first_row, int last_row) {
    begin_drawing();
    // The rows move under the cursor: as much a jump as drawing elsewhere.
    hide_from_shown();
    // A scroll region keeps the rows outside the band where they are;
    // setting one may home the cursor.
    pending_ += ecma48::scroll_region(first_row + row_offset_, last_row + row_offset_);
    at_.reset();
    move_to({last_row, 1});
    pending_ += ecma48::INDEX;
    pending_ += ecma48::RESET_SCROLL_REGION;
    at_.reset();
}

void TerminalDisplay::set_cursor(CellPosition at) {
    // A terminal has no column behind the last: the cursor waits on the last.
    if (at.column > columns_) at.column = columns_;
    wanted_at_ = at;
}

void TerminalDisplay::show_cursor(CursorShape shape) {
    wanted_shown_ = true;
    wanted_shape_ = shape == CursorShape::block ? ecma48::BLOCK_SHAPE : ecma48::UNDERLINE_SHAPE;
}

void TerminalDisplay::hide_cursor() { wanted_shown_ = false; }

// The cursor's place first, then whether it shows and its shape, each only
// where it differs from what the terminal has.
void TerminalDisplay::settle_cursor() {
    if (wanted_at_) move_to(*wanted_at_);
    if (!wanted_shown_) return;
    if (!*wanted_shown_) {
        // Hidden from the start of the write, before anything was drawn.
        hide_from_shown();
        return;
    }
    if (shown_ && visibility_set_ && shape_ == wanted_shape_) return;
    if (shape_ != wanted_shape_) pending_ += ecma48::cursor_shape(wanted_shape_);
    if (!shown_ || !visibility_set_) pending_ += ecma48::SHOW_CURSOR;
    shape_ = wanted_shape_;
    shown_ = visibility_set_ = true;
    shown_from_ = pending_.size();
    drawn_while_shown_ = 0;
    notes_.note_cursor(false, shape_);
}

void TerminalDisplay::restore_cursor() {
    if (wanted_at_) move_to(*wanted_at_);
    // All of it, even what seems unchanged.
    clear_owned_row(pending_);
    cursor_as_found(pending_);
    shape_ = wanted_shape_ = found_shape_;
    shown_ = visibility_set_ = true;
    wanted_shown_ = true;
    shown_from_ = pending_.size();
    drawn_while_shown_ = 0;
    owned_row_ = 0;
    notes_.note_cursor(false, shape_);
    note_for_signals();
}

void TerminalDisplay::own_row(int row, bool owned) {
    owned_row_ = owned ? row : 0;
    owned_row_drawing_.clear();
    owned_row_next_ = 0;
    note_for_signals();
}

void TerminalDisplay::bell() { pending_ += ecma48::BELL; }

bool TerminalDisplay::screen_changed() {
    return notes_.resizes() != resizes_seen_ || notes_.resumes() != resumes_seen_;
}

// The key line drawn before a resize stands where the text took it, shift
// rows from its row; it is cleared there, and drawn again where the new
// size wants it. What stands below it is its own rest, where a narrower
// terminal wrapped it (tmux does), or rows the terminal added.
void TerminalDisplay::forget_owned_row(int shift) {
    if (owned_row_ == 0) return;
    const int row = owned_row_ + shift;
    if (row >= 1 && row <= rows_) {
        begin_drawing();
        pending_ += cursor_to({row, 1});
        pending_ += ecma48::ERASE_BELOW;
        at_.reset();
    }
    own_row(owned_row_, false);
}

void TerminalDisplay::flush() {
    if (echo_probe_due_) {
        echo_probe_due_ = false;
        find_encoding(std::nullopt);
    }
    settle_cursor();
    if (!pending_.empty()) device_.write(pending_);
    pending_.clear();
    shown_from_ = 0;
    drawn_while_shown_ = 0;
    // What a signal gives back follows what the terminal now shows.
    note_for_signals();
}

}  // namespace zarvell::platform::terminal
