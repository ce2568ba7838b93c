#include "platform/terminal/terminal_display.h"

#include <algorithm>
#include <utility>

#include "platform/code_page_437.h"
#include "platform/terminal/ecma48.h"

namespace zarvell::platform::terminal {

namespace {

// How long the terminal may take to answer a question: long enough for a
// slow link or a loaded machine, where a late answer would lose the start
// position. One that never answers costs this once at start.
constexpr int ANSWER_WAIT_MS = 1000;

// While the terminal is asked, its answer must neither be echoed nor wait for
// a line end; the device knows whether that takes a change of mode.
class AnswerMode {
public:
    explicit AnswerMode(TerminalTransport& device) : device_(device) { device_.set_answer_mode(true); }
    ~AnswerMode() { device_.set_answer_mode(false); }
    AnswerMode(const AnswerMode&) = delete;
    AnswerMode& operator=(const AnswerMode&) = delete;

private:
    TerminalTransport& device_;
};

}  // namespace

TerminalDisplay::TerminalDisplay(TerminalTransport& device, TerminalInput& input) : device_(device), input_(input) {
    const TerminalSize size = device_.size();
    if (size.columns > 0) columns_ = size.columns;
    if (size.rows > 0) rows_ = size.rows;
}

CellPosition TerminalDisplay::start_cursor() {
    if (!start_) start_ = ask_start_cursor();
    return *start_;
}

CellPosition TerminalDisplay::ask_start_cursor() {
    // Without an answer from the terminal, the bottom row is the sound guess:
    // the console then scrolls once and writes on a blank row.
    const CellPosition fallback{rows_, 1};
    if (!device_.can_ask()) return fallback;
    AnswerMode mode(device_);
    // The kind of terminal is asked with the position, and the shape with
    // the probe's position, each answered first or not at all, so a terminal
    // that cannot tell costs no wait of its own. GNU screen hands the text of
    // a device control string to the terminal it runs in, where the shape's
    // question would show as text: it is not asked there.
    pending_ += ecma48::ASK_TERMINAL_KIND;
    input_.expect_kind_report();
    const std::optional<CellPosition> at = ask_cursor();
    if (!at) return fallback;
    if (input_.kind_report() != ecma48::GNU_SCREEN_KIND) {
        pending_ += ecma48::ASK_CURSOR_SHAPE;
        input_.expect_shape_report();
    }
    const CellPosition start{std::clamp(at->row, 1, rows_), std::clamp(at->column, 1, columns_)};
    utf8_ = probe_utf8(start);
    found_shape_ = input_.shape_report().value_or(ecma48::TERMINAL_SHAPE);
    shape_ = wanted_shape_ = found_shape_;
    input_.set_utf8(utf8_);
    return start;
}

std::optional<CellPosition> TerminalDisplay::ask_cursor() {
    pending_ += ecma48::ASK_CURSOR_POSITION;
    flush();
    return input_.await_position_report(ANSWER_WAIT_MS);
}

// A two-byte UTF-8 character moves a UTF-8 terminal's cursor by one column
// and any other's by two. It is written on the alternate screen (xterm, tmux,
// screen, libvterm), so that no cell of the screen changes, wherever the
// cursor stands. A terminal without one shows it in place: there it stands
// where the output begins (as far from the right edge as it needs) and is
// erased in the default colours, so at most two cells are lost, and only
// those the game would write next except on the bottom row.
bool TerminalDisplay::probe_utf8(CellPosition at) {
    if (columns_ < 3) return false;
    const CellPosition probe{at.row, std::min(at.column, columns_ - 2)};
    begin_drawing();
    pending_ += ecma48::ALTERNATE_SCREEN;
    alternate_ = true;
    at_.reset();  // the alternate screen has its own cursor
    move_to(probe);
    pending_ += ecma48::UTF8_PROBE;
    at_.reset();  // one cell on or two: that is the question
    const std::optional<CellPosition> after = ask_cursor();
    move_to(probe);
    pending_ += ecma48::ERASE_TWO_CELLS;
    pending_ += ecma48::MAIN_SCREEN;
    alternate_ = false;
    at_.reset();  // the main screen has its own cursor
    move_to(at);
    flush();
    return after && after->row == probe.row && after->column == probe.column + 1;
}

void TerminalDisplay::move_to(CellPosition at) {
    // Whoever had the terminal while the program was stopped moved its cursor.
    if (device_.take_resumed()) at_.reset();
    if (at_ && at_->row == at.row && at_->column == at.column) return;
    const bool same_row = at_ && at_->row == at.row;
    if (same_row && at.column == at_->column - 1) {
        // One cell back, as a typed erase does: not seen as a jump.
        pending_ += ecma48::BACKSPACE;
    } else {
        hide_before_jump();
        if (same_row && at.column < at_->column) pending_ += ecma48::cursor_left(at_->column - at.column);
        else if (same_row) pending_ += ecma48::cursor_right(at.column - at_->column);
        else pending_ += ecma48::cursor_to(at.row, at.column);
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
    device_.note_cursor(true, shape_);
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
    pending_ += ecma48::scroll_region(first_row, last_row);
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
    device_.note_cursor(false, shape_);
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
    device_.note_cursor(false, shape_);
    note_for_signals();
}

void TerminalDisplay::own_row(int row, bool owned) {
    owned_row_ = owned ? row : 0;
    owned_row_drawing_.clear();
    owned_row_next_ = 0;
    note_for_signals();
}

void TerminalDisplay::keep_owned_run(CellPosition at, std::string_view drawn, int cells) {
    if (at.column != owned_row_next_) owned_row_drawing_ += ecma48::cursor_to(at.row, at.column);
    owned_row_drawing_ += drawn;
    owned_row_next_ = at.column + cells;
}

// A stop clears the owned row with the rest it gives back, and whoever has
// the terminal meanwhile moves the cursor and may set colours: the continue
// draws the row again and puts the cursor back where the program has it.
std::string TerminalDisplay::take_back() const {
    std::string bytes(ecma48::DEFAULT_RENDITION);
    if (owned_row_ != 0) bytes += owned_row_drawing_;
    if (at_) bytes += ecma48::cursor_to(at_->row, at_->column);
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
    out += ecma48::cursor_to(owned_row_, 1);
    out += ecma48::ERASE_ROW;
    out += ecma48::RESTORE_CURSOR;
}

void TerminalDisplay::cursor_as_found(std::string& out) const {
    out += ecma48::cursor_shape(found_shape_);
    out += ecma48::SHOW_CURSOR;
}

// What a signal writes by itself: at an end, and when a stop is over.
void TerminalDisplay::note_for_signals() {
    std::string bytes = hand_back();
    if (bytes != noted_hand_back_) {
        noted_hand_back_ = std::move(bytes);
        device_.note_hand_back(noted_hand_back_);
    }
    bytes = take_back();
    if (bytes != noted_take_back_) {
        noted_take_back_ = std::move(bytes);
        device_.note_take_back(noted_take_back_);
    }
}

void TerminalDisplay::bell() { pending_ += ecma48::BELL; }

void TerminalDisplay::flush() {
    settle_cursor();
    if (!pending_.empty()) device_.write(pending_);
    pending_.clear();
    shown_from_ = 0;
    drawn_while_shown_ = 0;
    // What a signal gives back follows what the terminal now shows.
    note_for_signals();
}

}  // namespace zarvell::platform::terminal
