// The questions the display asks the terminal at start: where its cursor
// stands, what kind of terminal it is, the cursor's shape, and whether it
// reads UTF-8.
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
    input_.expect_position_report();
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

}  // namespace zarvell::platform::terminal
