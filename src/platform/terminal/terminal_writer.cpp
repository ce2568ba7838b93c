/*
 * Output gathers in one pending string while a model of the terminal's cursor (place, visibility,
 * shape) is kept as it will stand once those bytes are written. Drawing and moves append to the
 * string and update the model, and the caller's wishes for the cursor are only recorded. A flush
 * compares wishes with model, appends the difference and sends the lot in one write. An unknown
 * cursor place is held as empty, which makes the next move an absolute one.
 */
#include "platform/terminal/terminal_writer.h"

#include <algorithm>

#include "platform/terminal/ecma48.h"

namespace zarvell::platform::terminal {

namespace {
// The console counts its rows in 8 bits.
constexpr int MOST_ROWS = 255;
}  // namespace

TerminalWriter::TerminalWriter(TerminalTransport& device, SignalNotes& notes, AfterWrite& after)
    : device_(device), notes_(notes), after_(after), resumes_moved_(notes.resumes()) {
    take_size();
}

// A dimension reported as 0 keeps its earlier value. The first size puts the display on the bottom
// rows, later ones only lower the offset: 300 rows give 255 rows at offset 45, a shrink to 280
// brings the offset to 25, and growing back to 300 leaves it at 25.
void TerminalWriter::take_size() {
    const TerminalSize size = device_.size();
    if (size.columns > 0) columns_ = size.columns;
    if (size.rows <= 0) return;
    rows_ = std::min(size.rows, MOST_ROWS);
    terminal_rows_ = size.rows;
    const int most = size.rows - rows_;
    row_offset_ = sized_ ? std::min(row_offset_, most) : most;
    sized_ = true;
}

// With 300 terminal rows, 255 shown and offset 0, asking for row 260 moves the offset to 5, so
// that row becomes the last one shown.
void TerminalWriter::keep_in_view(int terminal_row) {
    const int most = std::max(0, terminal_rows_ - rows_);
    if (terminal_row > row_offset_ + rows_) row_offset_ = terminal_row - rows_;
    if (terminal_row <= row_offset_) row_offset_ = terminal_row - 1;
    row_offset_ = std::clamp(row_offset_, 0, most);
}

std::string TerminalWriter::cursor_to(CellPosition at) const {
    return ecma48::cursor_to(at.row + row_offset_, at.column);
}

void TerminalWriter::begin_drawing() {
    if (drawn_) return;
    drawn_ = true;
    pending_ += ecma48::DEFAULT_RENDITION;
}

void TerminalWriter::move_to(CellPosition at) {
    // Whoever had the terminal while the program was stopped moved its cursor.
    if (notes_.resumes() != resumes_moved_) {
        resumes_moved_ = notes_.resumes();
        at_.reset();
    }
    if (at_ && at_->row == at.row && at_->column == at.column) return;
    // From row 3, column 10 to row 5, column 4 this sends two line-down steps, a carriage return
    // and three steps right.
    if (relative_ && at_ && at_->row != at.row) {
        if (drawn_while_shown_ > 0) hide_from_shown();
        // Down as a line feed does, scrolling at the bottom; the column then
        // from the row's start.
        for (int r = at_->row; r < at.row; ++r) pending_ += ecma48::INDEX;
        if (at.row < at_->row) pending_ += ecma48::cursor_up(at_->row - at.row);
        pending_ += ecma48::CARRIAGE_RETURN;
        if (at.column > 1) pending_ += ecma48::cursor_right(at.column - 1);
        at_ = at;
        return;
    }
    const bool same_row = at_ && at_->row == at.row;
    if (same_row && at.column == at_->column - 1) {
        // One cell back, as a typed erase does: not seen as a jump.
        pending_ += ecma48::BACKSPACE;
    } else {
        if (drawn_while_shown_ > 0) hide_from_shown();
        if (same_row && at.column < at_->column) pending_ += ecma48::cursor_left(at_->column - at.column);
        else if (same_row) pending_ += ecma48::cursor_right(at.column - at_->column);
        else pending_ += cursor_to(at);
    }
    at_ = at;
}

void TerminalWriter::place(CellPosition at) {
    if (!relative_) {
        move_to(at);
        return;
    }
    if (drawn_while_shown_ > 0) hide_from_shown();
    pending_ += cursor_to(at);
    at_ = at;
}

// A single cell drawn while the cursor shows is let pass as typing; the second cell before the
// next send, in this run or a later one, triggers the hide.
void TerminalWriter::put_run(std::string_view text, int cells, bool followed) {
    pending_ += text;
    if (shown_) {
        drawn_while_shown_ += cells;
        if (drawn_while_shown_ > 1) hide_from_shown();
    }
    if (followed && at_) at_ = CellPosition{at_->row, at_->column + cells};
    else at_.reset();
}

void TerminalWriter::hide_from_shown() {
    if (!shown_ || !wanted_shown_) return;
    // The hide is inserted ahead of bytes already pending, not appended, so it takes effect before
    // the drawing that made it necessary.
    pending_.insert(shown_from_, ecma48::HIDE_CURSOR);
    shown_ = false;
    visibility_set_ = true;
    notes_.note_cursor(true, shape_);
}

void TerminalWriter::set_cursor(CellPosition at) {
    at.column = std::min(at.column, columns_);
    wanted_at_ = at;
}

void TerminalWriter::show_cursor(int shape) {
    wanted_shown_ = true;
    wanted_shape_ = shape;
}

void TerminalWriter::move_to_wanted() {
    if (wanted_at_) move_to(*wanted_at_);
}

void TerminalWriter::take_found_shape(int shape) {
    if (shape_ == ecma48::TERMINAL_SHAPE && wanted_shape_ == ecma48::TERMINAL_SHAPE) shape_ = wanted_shape_ = shape;
}

void TerminalWriter::cursor_given_back(int shape) {
    shape_ = wanted_shape_ = shape;
    wanted_shown_ = true;
    cursor_shown();
}

// Marks the end of the pending bytes as the point where a later hide would go, so it must run
// after the show sequence is appended.
void TerminalWriter::cursor_shown() {
    shown_ = visibility_set_ = true;
    shown_from_ = pending_.size();
    drawn_while_shown_ = 0;
    notes_.note_cursor(false, shape_);
}

// The cursor's place first, then whether it shows and its shape, each only
// where it differs from what the terminal has.
void TerminalWriter::settle_cursor() {
    move_to_wanted();
    if (!wanted_shown_) return;
    if (!*wanted_shown_) {
        // Hidden from the start of the write, before anything was drawn.
        hide_from_shown();
        return;
    }
    if (shown_ && visibility_set_ && shape_ == wanted_shape_) return;
    // The shape goes ahead of the show, so a hidden cursor reappears already in its new shape.
    if (shape_ != wanted_shape_) pending_ += ecma48::cursor_shape(wanted_shape_);
    if (!shown_ || !visibility_set_) pending_ += ecma48::SHOW_CURSOR;
    shape_ = wanted_shape_;
    cursor_shown();
}

void TerminalWriter::flush() {
    settle_cursor();
    send();
}

void TerminalWriter::send() {
    if (!pending_.empty()) device_.write(pending_);
    pending_.clear();
    shown_from_ = 0;
    drawn_while_shown_ = 0;
    // Told even when nothing was pending, and after the counters are reset for the next write.
    after_.written();
}

}  // namespace zarvell::platform::terminal
