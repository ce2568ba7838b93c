#pragma once
#include <optional>

#include "platform/display.h"
#include "platform/terminal/encoding.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_transport.h"
#include "platform/terminal/terminal_writer.h"

namespace zarvell::platform::terminal {

// The questions asked of the terminal and what its answers tell: at start,
// where its cursor stands, what kind of terminal it is, the cursor's shape,
// and whether it reads UTF-8 (found by a probe, on the alternate screen where
// it must leave nothing); after a change of the screen, where its cursor
// stands now.
class TerminalStartProbe {
public:
    TerminalStartProbe(TerminalTransport& device, TerminalInput& input, TerminalWriter& writer);

    // Where the cursor stood at start, asked once.
    CellPosition start_cursor();
    // The display shows only the echo: see Display::set_echo_only.
    void set_echo_only() { echo_only_ = true; }
    // A flush begins: where the display shows only the echo, the one that
    // ends the start finds out the encoding.
    void before_flush();
    // The output is about to draw `cells` cells from `at`: the encoding is
    // found out there, if it is still to be, and the cells are wide enough.
    void before_drawing(CellPosition at, int cells);
    // The encoding, found out now if it is still to be: keys are about to be
    // decoded.
    Encoding encoding_for_keys();
    // The encoding as found so far: ISO-8859-1 until UTF-8 is.
    Encoding encoding() const { return encoding_; }

    // Where the terminal's cursor stands now, on the terminal's rows; none
    // when the terminal did not answer at start, or does not now.
    std::optional<CellPosition> cursor_now();

    // The shape the terminal said its cursor had (0 when it did not tell),
    // to give it back.
    int found_shape() const { return found_shape_; }
    // The probe is on the alternate screen, waiting for its answer.
    bool on_alternate_screen() const { return alternate_; }

private:
    CellPosition ask_start_cursor();
    void find_encoding(std::optional<CellPosition> drawn_over);
    bool probe_drawn_over(CellPosition at);
    bool probe_on_alternate_screen(CellPosition at);
    // Asks where the cursor stands once what is pending is written; with
    // the cursor settled first, or where the writing left it.
    enum class Settle : bool { no, yes };
    std::optional<CellPosition> ask_position(Settle settle);

    TerminalTransport& device_;
    TerminalInput& input_;
    TerminalWriter& writer_;
    // The terminal answered at start, so it may be asked again.
    bool answers_ = false;
    // It answered, and whether it reads UTF-8 is still to be found out.
    bool encoding_unknown_ = false;
    bool echo_only_ = false;  // no output draws over the probe: it is made at start
    bool echo_probe_due_ = false;  // at the flush that ends the start
    Encoding encoding_ = Encoding::latin1;
    bool alternate_ = false;
    int found_shape_ = 0;
    std::optional<CellPosition> start_;
};

}  // namespace zarvell::platform::terminal
