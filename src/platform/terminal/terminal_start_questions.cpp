// The questions the display asks the terminal: at start, where its cursor
// stands, what kind of terminal it is, the cursor's shape, and whether it
// reads UTF-8; after a change of the screen, where its cursor stands now.
#include "platform/terminal/terminal_display.h"

#include <algorithm>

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
    // The kind of terminal is asked with the position, answered first or
    // not at all, so a terminal that cannot tell costs no wait of its own.
    pending_ += ecma48::ASK_TERMINAL_KIND;
    input_.expect_kind_report();
    const std::optional<CellPosition> at = ask_cursor();
    if (!at) return fallback;
    answers_ = true;
    encoding_unknown_ = true;
    // Above the rows of a tall terminal's display, the output starts on its
    // first row.
    const CellPosition start{std::clamp(at->row - row_offset_, 1, rows_), std::clamp(at->column, 1, columns_)};
    // Where the display shows only the echo, no output draws over the probe:
    // it is made at the flush that ends the start, before the output's reader
    // can write to the terminal too, and after a start on the bottom row was
    // scrolled onto the blank row where the echo goes.
    echo_probe_due_ = echo_only_;
    return start;
}

// The encoding is found out where the output is about to draw two cells
// (drawn_over), so that whatever the probe leaves there is drawn over at
// once, alternate screen or not; failing that, before the first key is
// decoded, or at the end of the start where the display shows only the
// echo, on the alternate screen where the echo goes. The shape is asked with the probe's
// position, answered first or not at all. GNU screen hands the text of a
// device control string to the terminal it runs in, where the shape's
// question would show as text: it is not asked there.
void TerminalDisplay::find_encoding(std::optional<CellPosition> drawn_over) {
    if (!encoding_unknown_) return;
    encoding_unknown_ = false;
    AnswerMode mode(device_);
    if (input_.kind_report() != ecma48::GNU_SCREEN_KIND) {
        pending_ += ecma48::ASK_CURSOR_SHAPE;
        input_.expect_shape_report();
    }
    // Row R is the key line's: the output of a start there goes on the row
    // above, which the start's scroll has left blank.
    CellPosition start = start_.value_or(CellPosition{});
    start.row = std::max(1, std::min(start.row, rows_ - 1));
    utf8_ = drawn_over ? probe_utf8_drawn_over(*drawn_over) : probe_utf8(wanted_at_.value_or(start));
    input_.set_utf8(utf8_);
    found_shape_ = input_.shape_report().value_or(ecma48::TERMINAL_SHAPE);
    // Until the program sets a shape, the terminal shows the one it has.
    if (shape_ == ecma48::TERMINAL_SHAPE && wanted_shape_ == ecma48::TERMINAL_SHAPE) shape_ = wanted_shape_ = found_shape_;
}

void TerminalDisplay::find_encoding_before_keys() { find_encoding(std::nullopt); }

std::optional<CellPosition> TerminalDisplay::ask_cursor() {
    input_.expect_position_report();
    pending_ += ecma48::ASK_CURSOR_POSITION;
    flush();
    return input_.await_position_report(ANSWER_WAIT_MS);
}

// A two-byte UTF-8 character moves a UTF-8 terminal's cursor by one column
// and any other's by two. Written on two cells the output draws next, it
// changes nothing that stays.
bool TerminalDisplay::probe_utf8_drawn_over(CellPosition at) {
    begin_drawing();
    move_to(at);
    pending_ += ecma48::UTF8_PROBE;
    at_.reset();  // one cell on or two: that is the question
    const std::optional<CellPosition> after = ask_cursor_where_it_is();
    return after && after->row == at.row + row_offset_ && after->column == at.column + 1;
}

// Before any output it is written on the alternate screen (xterm, tmux,
// screen, libvterm), so that no cell of the screen changes, wherever the
// cursor stands. A terminal without one shows it in place: there it stands
// where the typed keys' echo goes (as far from the right edge as it needs)
// and is erased in the default colours.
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
    return after && after->row == probe.row + row_offset_ && after->column == probe.column + 1;
}

// Asked where the cursor stands, without moving it there first.
std::optional<CellPosition> TerminalDisplay::ask_cursor_where_it_is() {
    input_.expect_position_report();
    pending_ += ecma48::ASK_CURSOR_POSITION;
    device_.write(pending_);
    pending_.clear();
    shown_from_ = 0;
    drawn_while_shown_ = 0;
    note_for_signals();
    return input_.await_position_report(ANSWER_WAIT_MS);
}

std::optional<CellPosition> TerminalDisplay::asked_where_cursor_is() {
    AnswerMode mode(device_);
    return ask_cursor_where_it_is();
}

ChangedScreen TerminalDisplay::take_screen_change() {
    const bool resized = notes_.resizes() != resizes_seen_;
    const bool resumed = notes_.resumes() != resumes_seen_;
    resizes_seen_ = notes_.resizes();
    resumes_seen_ = notes_.resumes();
    if (!resized && !resumed) return {};
    const std::optional<CellPosition> was = wanted_at_;
    const int old_offset = row_offset_;
    take_size();
    at_.reset();
    const CellPosition cursor = cursor_after_change(resumed, old_offset);
    if (resumed) {
        // Where nothing was written meanwhile, the output goes on in place.
        const bool in_place = !resized && was && was->row == cursor.row && was->column == cursor.column;
        return {in_place ? ScreenChange::none : ScreenChange::taken_back, cursor};
    }
    // The text, the key line with it, moved as far as the cursor did.
    forget_owned_row(was ? cursor.row - was->row : 0);
    return {ScreenChange::resized, cursor};
}

// The terminal tells where the cursor went; one that cannot tell keeps it on
// its row where that still is, else brings it to the bottom, as a terminal
// does when it shrinks. After a stop the other program's output is taken to
// end on the bottom row.
CellPosition TerminalDisplay::cursor_after_change(bool resumed, int old_offset) {
    const int terminal_rows = rows_ + row_offset_;
    CellPosition terminal{terminal_rows, 1};
    if (const std::optional<CellPosition> at = answers_ ? asked_where_cursor_is() : std::nullopt) {
        terminal = *at;
    } else if (!resumed && wanted_at_) {
        terminal = {std::min(wanted_at_->row + old_offset, terminal_rows), wanted_at_->column};
    }
    return {std::clamp(terminal.row - row_offset_, 1, rows_), std::max(terminal.column, 1)};
}

}  // namespace zarvell::platform::terminal
