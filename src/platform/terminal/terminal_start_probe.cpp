#include "platform/terminal/terminal_start_probe.h"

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

TerminalStartProbe::TerminalStartProbe(TerminalTransport& device, TerminalInput& input, TerminalWriter& writer)
    : device_(device), input_(input), writer_(writer) {}

CellPosition TerminalStartProbe::start_cursor() {
    if (!start_) start_ = ask_start_cursor();
    return *start_;
}

CellPosition TerminalStartProbe::ask_start_cursor() {
    // Without an answer from the terminal, the bottom row is the sound guess:
    // the console then scrolls once and writes on a blank row.
    const CellPosition fallback{writer_.rows(), 1};
    if (!device_.can_ask()) return fallback;
    AnswerMode mode(device_);
    // The kind of terminal is asked with the position, answered first or
    // not at all, so a terminal that cannot tell costs no wait of its own.
    writer_.put(ecma48::ASK_TERMINAL_KIND);
    input_.expect_kind_report();
    const std::optional<CellPosition> at = ask_position(Settle::yes);
    if (!at) return fallback;
    answers_ = true;
    encoding_unknown_ = true;
    // Above the rows of a tall terminal's display, the output starts on its
    // first row.
    const CellPosition start{std::clamp(at->row - writer_.row_offset(), 1, writer_.rows()),
                             std::clamp(at->column, 1, writer_.columns())};
    // Where the display shows only the echo, no output draws over the probe:
    // it is made at the flush that ends the start, before the output's reader
    // can write to the terminal too, and after a start on the bottom row was
    // scrolled onto the blank row where the echo goes.
    echo_probe_due_ = echo_only_;
    return start;
}

void TerminalStartProbe::before_flush() {
    if (!echo_probe_due_) return;
    echo_probe_due_ = false;
    find_encoding(std::nullopt);
}

void TerminalStartProbe::before_drawing(CellPosition at, int cells) {
    if (encoding_unknown_ && cells >= 2 && at.column <= writer_.columns() - 2) find_encoding(at);
}

Encoding TerminalStartProbe::encoding_for_keys() {
    find_encoding(std::nullopt);
    return encoding_;
}

// The encoding is found out where the output is about to draw two cells
// (drawn_over), so that whatever the probe leaves there is drawn over at
// once, alternate screen or not; failing that, before the first key is
// decoded, or at the end of the start where the display shows only the
// echo, on the alternate screen where the echo goes. The shape is asked with
// the probe's position, answered first or not at all. GNU screen hands the
// text of a device control string to the terminal it runs in, where the
// shape's question would show as text: it is not asked there.
void TerminalStartProbe::find_encoding(std::optional<CellPosition> drawn_over) {
    if (!encoding_unknown_) return;
    encoding_unknown_ = false;
    AnswerMode mode(device_);
    if (input_.kind_report() != ecma48::GNU_SCREEN_KIND) {
        writer_.put(ecma48::ASK_CURSOR_SHAPE);
        input_.expect_shape_report();
    }
    // Row R is the key line's: the output of a start there goes on the row
    // above, which the start's scroll has left blank.
    CellPosition start = start_.value_or(CellPosition{});
    start.row = std::max(1, std::min(start.row, writer_.rows() - 1));
    const bool utf8 = drawn_over ? probe_drawn_over(*drawn_over)
                                 : probe_on_alternate_screen(writer_.wanted_cursor().value_or(start));
    encoding_ = utf8 ? Encoding::utf8 : Encoding::latin1;
    found_shape_ = input_.shape_report().value_or(ecma48::TERMINAL_SHAPE);
    writer_.take_found_shape(found_shape_);
}

// A two-byte UTF-8 character moves a UTF-8 terminal's cursor by one column
// and any other's by two. Written on two cells the output draws next, it
// changes nothing that stays.
bool TerminalStartProbe::probe_drawn_over(CellPosition at) {
    writer_.begin_drawing();
    writer_.place(at);
    writer_.put(ecma48::UTF8_PROBE);
    writer_.lose_cursor();  // one cell on or two: that is the question
    const std::optional<CellPosition> after = ask_position(Settle::no);
    return after && after->row == at.row + writer_.row_offset() && after->column == at.column + 1;
}

// Before any output it is written on the alternate screen (xterm, tmux,
// screen, libvterm), so that no cell of the screen changes, wherever the
// cursor stands. A terminal without one shows it in place: there it stands
// where the typed keys' echo goes (as far from the right edge as it needs)
// and is erased in the default colours.
bool TerminalStartProbe::probe_on_alternate_screen(CellPosition at) {
    if (writer_.columns() < 3) return false;
    const CellPosition probe{at.row, std::min(at.column, writer_.columns() - 2)};
    writer_.begin_drawing();
    writer_.put(ecma48::ALTERNATE_SCREEN);
    alternate_ = true;
    writer_.lose_cursor();  // the alternate screen has its own cursor
    writer_.place(probe);
    writer_.put(ecma48::UTF8_PROBE);
    writer_.lose_cursor();  // one cell on or two: that is the question
    const std::optional<CellPosition> after = ask_position(Settle::yes);
    writer_.place(probe);
    writer_.put(ecma48::ERASE_TWO_CELLS);
    writer_.put(ecma48::MAIN_SCREEN);
    alternate_ = false;
    writer_.lose_cursor();  // the main screen has its own cursor
    writer_.place(at);
    writer_.flush();
    return after && after->row == probe.row + writer_.row_offset() && after->column == probe.column + 1;
}

std::optional<CellPosition> TerminalStartProbe::ask_position(Settle settle) {
    input_.expect_position_report();
    writer_.put(ecma48::ASK_CURSOR_POSITION);
    if (settle == Settle::yes) writer_.flush();
    else writer_.send();
    return input_.await_position_report(ANSWER_WAIT_MS);
}

std::optional<CellPosition> TerminalStartProbe::cursor_now() {
    if (!answers_) return std::nullopt;
    AnswerMode mode(device_);
    return ask_position(Settle::no);
}

}  // namespace zarvell::platform::terminal
