#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/display.h"
#include "platform/streams.h"

namespace zarvell {

// The one output object: places items on lines and writes characters either
// to the screen (cursor, full-row wait, scrolling of the text area) or, when
// standard output is redirected, as bytes with CR LF line ends. The only one
// that touches the display and rings the bell, and the one record of where
// the cursor stands.
class Console {
public:
    Console(platform::Display& display, platform::Streams& streams);

    // Called once, before any output.
    void start_console();
    // Hands the display back: cursor where the output stopped, shown again.
    void end_console();

    void print_text(std::string_view text, bool end);
    void print_single(float x, bool end);
    void put_char(std::uint8_t c);
    void put_text(std::string_view text);
    void end_line();
    void put_char_to_screen(std::uint8_t c);
    // put_char_to_screen for each character, the printable runs in one pass.
    void put_text_to_screen(std::span<const std::uint8_t> text);

    // Characters already on the current line (0..W).
    std::uint8_t column() const;
    bool output_redirected() const { return output_redirected_; }
    int line_width() const { return line_width_; }
    int screen_rows() const { return screen_rows_; }
    int cursor_row() const { return cursor_row_; }
    int cursor_column() const { return cursor_column_; }
    // Moves the console's cursor (and the display's) without writing.
    void move_cursor(int row, int column);

    // The cursor mark at the console's cursor, in a shape; hidden again.
    void show_cursor(platform::CursorShape shape);
    void hide_cursor();
    // Byte 7 through the system's own console output: a sound on the screen,
    // a byte of a redirected standard output, put there when it rings, past
    // the console's column.
    void bell();
    // Draws or clears the function-key line on the row below the text area;
    // the cursor stays where it was.
    void show_key_line(bool shown);
    // Writes a text as the operating system's console output does: the bytes
    // as they are to a redirected standard output, unchecked; on the screen
    // through the console's own output, so that its cursor stays true and the
    // bottom row is kept out of it. A screen that fails meanwhile loses the
    // text: the program is ending.
    void write_system_text(std::string_view text);

    // Follows a change of the screen made under the program, when there is
    // one (also before every write to the screen): R becomes the display's
    // rows, W stays; the cursor goes where the change left it, up into the
    // text area if it is below, and after a stop onto a fresh row; the key
    // line is drawn on the new bottom row. Says what changed.
    platform::ScreenChange follow_screen_change();

    // While held, the console's screen writes are gathered and handed to the
    // device only at `flush`, so that the line editor shows all a key changed
    // in one write; the holder flushes before it waits or returns. A console
    // write after the hold is released hands over whatever was left.
    void hold_flushes(bool held) { flushes_held_ = held; }
    // Hands what is gathered to the device. A display that could not show
    // what it was told raises the device fault: the screen is wrong, and the
    // game ends as at any device's fault.
    void flush();
    // The display failed so: nothing more can be shown or asked on it.
    bool screen_failed() const { return screen_failed_; }

private:
    void screen_text(std::span<const std::uint8_t> text);
    void stream_text(std::span<const std::uint8_t> text);
    void advance_line();
    void sync_display_cursor();
    void place_item(std::size_t length);
    void flush_unless_held();

    platform::Display& display_;
    platform::Streams& streams_;
    bool output_redirected_ = false;
    bool screen_used_ = false;
    bool screen_in_use_ = false;  // the screen shows the output or the echo
    bool key_line_shown_ = false;
    bool flushes_held_ = false;
    bool screen_failed_ = false;
    // Kept as int: a terminal may be wider or taller than an 8-bit field, and
    // the sizes are clamped to 255 at start so the fields' ranges still hold.
    int line_width_ = 80;
    int screen_rows_ = 25;
    int cursor_row_ = 1;
    int cursor_column_ = 1;
    int stream_column_ = 1;
};

}  // namespace zarvell
