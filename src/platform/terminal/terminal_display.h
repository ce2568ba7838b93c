#pragma once
#include <optional>
#include <string>

#include "platform/display.h"
#include "platform/terminal/signal_notes.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_transport.h"

namespace zarvell::platform::terminal {

// The display as a terminal that understands ECMA-48/VT100 sequences. What
// the program is told to show is gathered and written in one request at
// `flush`. Characters are code page 437, written as their glyphs: in UTF-8 on
// a UTF-8 terminal; on any other in ISO-8859-1, '?' for a glyph it lacks.
//
// Every byte is a cost on a slow link, so the display sends only what
// changes: it follows where the terminal's cursor stands after what it wrote
// and moves it only where it must (a step back of one cell as a backspace, a
// move on the same row relatively), and the cursor's place, visibility and
// shape are settled once, at `flush`. The cursor is hidden only when it would
// be seen jumping: while it is shown, one character written at it just moves
// it on, as typing does, and a step of one cell back is a backspace; more
// cells drawn, or a jump after drawing, hide it from the start of the write.
//
// The size follows the terminal's when a change is taken. The rows are at
// most 255, the console's count: on a taller terminal the display is its
// bottom 255 rows, so that nothing is written above the start. On a terminal
// narrower than the text, what passes its right edge is not drawn, so a row
// never runs on into the next.
class TerminalDisplay : public Display {
public:
    // input: where the terminal's answers arrive, through the same device.
    // notes: where a device that writes by itself from its signal handlers
    // is told what to write; none for a device that never does.
    TerminalDisplay(TerminalTransport& device, TerminalInput& input, SignalNotes* notes = nullptr);

    int columns() const override { return columns_; }
    int rows() const override { return rows_; }
    CellPosition start_cursor() override;
    void set_echo_only() override { echo_only_ = true; }
    void put_run(CellPosition at, std::span<const std::uint8_t> chars, CellStyle style) override;
    void scroll_up(int first_row, int last_row) override;
    void set_cursor(CellPosition at) override;
    void show_cursor(CursorShape shape) override;
    void hide_cursor() override;
    void restore_cursor() override;
    void own_row(int row, bool owned) override;
    void bell() override;
    void flush() override;
    bool screen_changed() override;
    ChangedScreen take_screen_change() override;

    bool utf8() const { return utf8_; }
    // Keys are about to be decoded: the encoding is found out now, if the
    // output has not found it yet.
    void find_encoding_before_keys();

private:
    // Drawing (terminal_display.cpp).
    void move_to(CellPosition at);
    void hide_before_jump();
    void hide_from_shown();
    void settle_cursor();
    void put_char(std::uint8_t c);
    void begin_drawing();
    void take_size();
    std::string cursor_to(CellPosition at) const;
    void forget_owned_row(int shift);
    // The questions at start and after a change (terminal_start_questions.cpp).
    CellPosition ask_start_cursor();
    std::optional<CellPosition> ask_cursor();
    std::optional<CellPosition> ask_cursor_where_it_is();
    std::optional<CellPosition> asked_where_cursor_is();
    void find_encoding(std::optional<CellPosition> drawn_over);
    bool probe_utf8_drawn_over(CellPosition at);
    bool probe_utf8(CellPosition at);
    CellPosition cursor_after_change(bool resumed, int old_offset);
    // What is given back at an end and taken again after a stop
    // (terminal_hand_back.cpp).
    std::string hand_back() const;
    std::string take_back() const;
    void clear_owned_row(std::string& out) const;
    void cursor_as_found(std::string& out) const;
    void note_for_signals();
    void keep_owned_run(CellPosition at, std::string_view drawn, int cells);

    TerminalTransport& device_;
    TerminalInput& input_;
    SignalNotes& notes_;
    int columns_ = 80;
    int rows_ = 25;
    // The terminal's rows above the display's, on a terminal taller than it.
    int row_offset_ = 0;
    // The terminal answered at start, so it may be asked again.
    bool answers_ = false;
    // It answered, and whether it reads UTF-8 is still to be found out.
    bool encoding_unknown_ = false;
    bool echo_only_ = false;  // no output draws over the probe: it is made at start
    bool echo_probe_due_ = false;  // at the flush that ends the start
    // The resumes and resizes seen: by the cursor's tracking, and by the
    // change last taken.
    int resumes_moved_ = 0;
    int resumes_seen_ = 0;
    int resizes_seen_ = 0;
    bool utf8_ = false;
    bool drawn_ = false;    // the default rendition was set
    bool alternate_ = false;  // the probe is on the alternate screen
    int found_shape_ = 0;   // the shape at start, 0 when the terminal did not tell
    int owned_row_ = 0;     // 0: none
    std::string noted_hand_back_;
    // How the owned row was drawn, to draw it again after a stop, and the
    // column behind its last run.
    std::string owned_row_drawing_;
    int owned_row_next_ = 0;
    std::string noted_take_back_;
    std::optional<CellPosition> start_;
    std::string pending_;
    // The terminal as it will be once pending_ is written: where its cursor
    // stands (unknown after the last column of a row, where it waits, and
    // after anything else that moves it in a way not followed), whether the
    // cursor is shown and with which shape (DECSCUSR, 0: the terminal's own).
    // Until the program has set it, the cursor is taken as shown (so that a
    // hide is sent) and not known to be (so that a show is sent).
    std::optional<CellPosition> at_;
    bool shown_ = true;
    bool visibility_set_ = false;
    int shape_ = 0;
    // From where in pending_ the cursor has been shown, and how many cells
    // were drawn since: a hide put there covers everything drawn meanwhile.
    std::size_t shown_from_ = 0;
    int drawn_while_shown_ = 0;
    // What the program asked for, settled at `flush`; until it asks, the
    // cursor is left as it is.
    std::optional<CellPosition> wanted_at_;
    std::optional<bool> wanted_shown_;
    int wanted_shape_ = 0;
};

}  // namespace zarvell::platform::terminal
