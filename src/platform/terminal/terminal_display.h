#pragma once
#include "platform/display.h"
#include "platform/terminal/display_for_keys.h"
#include "platform/terminal/encoding.h"
#include "platform/terminal/signal_notes.h"
#include "platform/terminal/terminal_hand_back.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_start_probe.h"
#include "platform/terminal/terminal_transport.h"
#include "platform/terminal/terminal_writer.h"

namespace zarvell::platform::terminal {

// The display as a terminal that understands ECMA-48/VT100 sequences. What
// the program is told to show is gathered and written in one request at
// `flush` (the writer). Characters are code page 437, written as their
// glyphs: in UTF-8 on a UTF-8 terminal; on any other in ISO-8859-1, '?' for
// a glyph it lacks (the encoding the start probe found). What a signal
// writes by itself follows each write (the hand-back).
//
// The size follows the terminal's when a change is taken. On a terminal
// narrower than the text, what passes its right edge is not drawn, so a row
// never runs on into the next.
class TerminalDisplay : public Display, public DisplayForKeys {
public:
    // input: where the terminal's answers arrive, through the same device.
    // notes: where a device that writes by itself from its signal handlers
    // is told what to write.
    TerminalDisplay(TerminalTransport& device, TerminalInput& input, SignalNotes& notes);

    int columns() const override { return writer_.columns(); }
    int rows() const override { return writer_.rows(); }
    CellPosition start_cursor() override { return probe_.start_cursor(); }
    void set_echo_only() override {
        echo_only_ = true;
        probe_.set_echo_only();
    }
    void put_run(CellPosition at, std::span<const std::uint8_t> chars, CellStyle style) override;
    void scroll_up(int first_row, int last_row) override;
    void set_cursor(CellPosition at) override { writer_.set_cursor(at); }
    void show_cursor(CursorShape shape) override;
    void hide_cursor() override { writer_.hide_cursor(); }
    void give_back() override;
    // A row the terminal lacks (a terminal of one row) holds no key line.
    void set_key_line(int row, bool shown) override { hand_back_.set_key_line(row, shown && row <= writer_.rows()); }
    void bell() override;
    void flush() override;
    Reason fault() override { return writer_.take_fault(); }
    bool screen_changed() override;
    ChangedScreen take_screen_change() override;

    Encoding encoding_for_keys() override { return probe_.encoding_for_keys(); }
    Encoding encoding() const { return probe_.encoding(); }

private:
    void put_char(std::string& out, std::uint8_t c) const;
    CellPosition cursor_after_change(bool resumed, int old_offset);
    void forget_key_line(int shift);

    SignalNotes& notes_;
    // Built first: it keeps references to the writer and the probe, used
    // only once they are built, and the writer tells it of each write.
    TerminalHandBack hand_back_;
    TerminalWriter writer_;
    TerminalStartProbe probe_;
    // The resumes and resizes seen by the change last taken.
    int resumes_seen_ = 0;
    int resizes_seen_ = 0;
    bool echo_only_ = false;
};

}  // namespace zarvell::platform::terminal
