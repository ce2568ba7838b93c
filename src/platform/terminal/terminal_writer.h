#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/terminal/signal_notes.h"
#include "platform/terminal/terminal_transport.h"

namespace zarvell::platform::terminal {

// Told each time the writer has handed its bytes to the terminal, so that what
// a signal would write follows what the terminal now shows.
class AfterWrite {
public:
    virtual ~AfterWrite() = default;
    virtual void written() = 0;
};

// The bytes on their way to the terminal, and the terminal as they will
// leave it: its size, where its cursor stands, whether the cursor shows and
// its shape. Every byte is a cost on a slow link, so the cursor is moved only
// where it must be (a step back of one cell as a backspace, a move on the
// same row relatively), and its place, visibility and shape are settled once,
// at `flush`. The cursor is hidden only when it would be seen jumping: while
// it is shown, one character written at it just moves it on, as typing does,
// and a step of one cell back is a backspace; more cells drawn, or a jump
// after drawing, hide it from the start of the write.
//
// The rows are at most 255, the console's count: on a taller terminal the
// display is 255 of its rows, at start the bottom ones, so that nothing is
// written above the start; after a change of size the ones that keep the
// text where it stands, with the cursor among them.
class TerminalWriter {
public:
    // after: told after each write.
    TerminalWriter(TerminalTransport& device, SignalNotes& notes, AfterWrite& after);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // The terminal's rows above the display's, on a terminal taller than it.
    int row_offset() const { return row_offset_; }
    // The terminal's own rows, those of a taller one too.
    int terminal_rows() const { return terminal_rows_; }
    // Takes the terminal's size as the device reports it now. On a terminal
    // taller than the display, the display keeps its place where it still
    // fits.
    void take_size();
    // The display's rows on a taller terminal move as little as they must to
    // hold the terminal's row (counted on the terminal).
    void keep_in_view(int terminal_row);
    // The bytes that put the terminal's cursor on a cell of the display.
    std::string cursor_to(CellPosition at) const;

    // Bytes that do not move the cursor, or that move it in a way the caller
    // then tells (`lose_cursor`).
    void put(std::string_view bytes) { pending_ += bytes; }
    // Characters and blank rows are in the default colours, not in those the
    // shell left set: they are reset once, before anything is drawn or
    // scrolled.
    void begin_drawing();
    void move_to(CellPosition at);
    // From now on the cursor is moved only relatively, from where it was last
    // put, and to the first column with a carriage return: another program
    // writes to the terminal too (the game's output through `| tee`), so its
    // cursor's row is not the one the display counts. Where the cursor is not
    // known, it is placed as before.
    void move_relatively() { relative_ = true; }
    bool moves_relatively() const { return relative_; }
    // Moves the cursor to the cell, placed there whatever moved it when the
    // cursor moves only relatively: for the start probe.
    void place(CellPosition at);
    // A run of text drawn from the cursor, `cells` cells wide: `followed`
    // when the cursor is known to stand right behind it then.
    void put_run(std::string_view text, int cells, bool followed);
    // The cursor moved where this writer does not follow.
    void lose_cursor() { at_.reset(); }
    // What moves under the cursor is as much a jump as drawing elsewhere: the
    // cursor is hidden from the start of the write.
    void hide_from_shown();

    // What the program asks for, settled at `flush`; until it asks, the
    // cursor is left as it is. A terminal has no column behind the last: the
    // cursor waits on the last.
    void set_cursor(CellPosition at);
    void show_cursor(int shape);
    void hide_cursor() { wanted_shown_ = false; }
    std::optional<CellPosition> wanted_cursor() const { return wanted_at_; }
    // Moves the cursor where the program wants it now, before the rest.
    void move_to_wanted();
    // Until the program sets a shape, the terminal shows the one it has.
    void take_found_shape(int shape);
    // The cursor was shown with this shape by bytes put by the caller, all
    // of its state written whatever it seemed to be.
    void cursor_given_back(int shape);
    bool cursor_hidden() const { return visibility_set_ && !shown_; }
    int shape() const { return shape_; }

    // Settles the cursor and writes.
    void flush();
    // The device's fault, once (TerminalTransport::take_fault).
    Reason take_fault() { return device_.take_fault(); }
    // Writes what is pending as it stands, the cursor unsettled: the one
    // place bytes reach the terminal.
    void send();

private:
    void settle_cursor();
    void cursor_shown();

    TerminalTransport& device_;
    SignalNotes& notes_;
    AfterWrite& after_;
    int columns_ = 80;
    int rows_ = 25;
    int row_offset_ = 0;
    int terminal_rows_ = 25;
    bool sized_ = false;  // the size was taken once
    // The resumes seen by the cursor's tracking.
    int resumes_moved_ = 0;
    bool drawn_ = false;  // the default rendition was set
    bool relative_ = false;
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
    std::optional<CellPosition> wanted_at_;
    std::optional<bool> wanted_shown_;
    int wanted_shape_ = 0;
};

}  // namespace zarvell::platform::terminal
