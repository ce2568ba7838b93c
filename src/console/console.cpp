#include "console/console.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/function_key_line.h"
#include "numbers/number_text.h"
#include "platform/bytes.h"
#include "runtime/code_site.h"
#include "runtime/device_fault_error.h"
#include "runtime/line_break.h"
#include "runtime/run_time_error.h"

namespace zarvell {

namespace {

constexpr int MAX_FIELD = 255;  // the console's sizes are 8-bit fields

bool is_line_break(std::uint8_t c) { return c == CR || c == LF; }

}  // namespace

Console::Console(platform::Display& display, platform::Streams& streams)
    : display_(display), streams_(streams) {}

void Console::start_console() {
    output_redirected_ = !streams_.stdout_is_console();
    line_width_ = std::clamp(display_.columns(), 1, MAX_FIELD);
    // Row R lies outside the text area, so at least two rows are needed.
    screen_rows_ = std::clamp(display_.rows(), 2, MAX_FIELD);
    stream_column_ = 1;
    screen_in_use_ = !output_redirected_ || streams_.stdin_is_console();
    if (screen_in_use_) {
        if (output_redirected_) display_.set_echo_only();
        const platform::CellPosition at = display_.start_cursor();
        cursor_row_ = std::clamp(at.row, 1, screen_rows_);
        cursor_column_ = std::clamp(at.column, 1, line_width_);
        if (cursor_row_ == screen_rows_) {
            cursor_row_ = screen_rows_ - 1;
            display_.scroll_up(1, screen_rows_ - 1);
            screen_used_ = true;
        }
        if (!output_redirected_) {
            display_.hide_cursor();
            sync_display_cursor();
            screen_used_ = true;
        }
        display_.flush();
    }
}

void Console::end_console() {
    if (!screen_used_) return;
    sync_display_cursor();
    display_.give_back();
    display_.flush();
}

std::uint8_t Console::column() const {
    return static_cast<std::uint8_t>(output_redirected_ ? stream_column_ - 1 : cursor_column_ - 1);
}

void Console::place_item(std::size_t length) {
    const std::size_t pos = column();
    if (pos + length > static_cast<std::size_t>(line_width_) && pos > 0) end_line();
}

[[gnu::noinline]]
void Console::print_text(std::string_view text, bool end) {
    ZARVELL_MARK_CALL();
    place_item(text.size());
    put_text(text);
    if (end) end_line();
}

[[gnu::noinline]]
void Console::print_single(float x, bool end) {
    ZARVELL_MARK_CALL();
    const std::string item = format_single(x) + ' ';
    place_item(item.size());
    put_text(item);
    if (end) end_line();
}

void Console::put_char(std::uint8_t c) {
    const std::uint8_t one[1] = {c};
    if (output_redirected_) stream_text(one);
    else screen_text(one);
}

void Console::put_text(std::string_view text) {
    if (text.empty()) return;
    if (output_redirected_) stream_text(platform::bytes_of(text));
    else screen_text(platform::bytes_of(text));
}

void Console::end_line() { put_char(CR); }

void Console::put_char_to_screen(std::uint8_t c) {
    const std::uint8_t one[1] = {c};
    screen_text(one);
}

void Console::put_text_to_screen(std::span<const std::uint8_t> text) {
    if (!text.empty()) screen_text(text);
}

void Console::stream_text(std::span<const std::uint8_t> text) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size() + 8);
    for (const std::uint8_t c : text) {
        if (is_line_break(c)) {
            out.push_back(CR);
            out.push_back(LF);
            stream_column_ = 1;
        } else {
            out.push_back(c);
            // Stream mode never breaks a line by itself; the column saturates
            // at what its 8-bit field can hold.
            stream_column_ = std::min(stream_column_ + 1, MAX_FIELD + 1);
        }
    }
    // A refused or short write loses characters and the game goes on; only a
    // device or medium fault is an error.
    const platform::IoResult written = streams_.write_stdout(out);
    if (platform::is_device_fault(written.reason)) raise_error(device_fault_error(written.reason));
}

void Console::screen_text(std::span<const std::uint8_t> text) {
    follow_screen_change();
    screen_used_ = true;
    std::size_t i = 0;
    while (i < text.size()) {
        if (is_line_break(text[i])) {
            advance_line();
            ++i;
            continue;
        }
        if (cursor_column_ > line_width_) advance_line();
        // The printable run that fits in the rest of the row goes in one pass.
        const std::size_t room = static_cast<std::size_t>(line_width_ - cursor_column_ + 1);
        std::size_t end = i;
        while (end < text.size() && end - i < room && !is_line_break(text[end])) ++end;
        display_.put_run({cursor_row_, cursor_column_}, text.subspan(i, end - i));
        cursor_column_ += static_cast<int>(end - i);
        i = end;
    }
    sync_display_cursor();
    flush_unless_held();
}

void Console::advance_line() {
    cursor_column_ = 1;
    if (cursor_row_ >= screen_rows_ - 1) {
        cursor_row_ = screen_rows_ - 1;
        display_.scroll_up(1, screen_rows_ - 1);
    } else {
        ++cursor_row_;
    }
}

void Console::sync_display_cursor() { display_.set_cursor({cursor_row_, cursor_column_}); }

void Console::move_cursor(int row, int column) {
    cursor_row_ = std::clamp(row, 1, screen_rows_ - 1);
    cursor_column_ = std::clamp(column, 1, line_width_ + 1);
    screen_used_ = true;
    sync_display_cursor();
    flush_unless_held();
}

void Console::flush() {
    display_.flush();
    const platform::Reason fault = display_.fault();
    if (fault == platform::Reason::ok) return;
    screen_failed_ = true;
    raise_error(device_fault_error(fault));
}

void Console::flush_unless_held() {
    if (!flushes_held_) flush();
}

void Console::show_cursor(platform::CursorShape shape) {
    sync_display_cursor();
    display_.show_cursor(shape);
}

void Console::hide_cursor() { display_.hide_cursor(); }

void Console::bell() {
    // Only a sound: what the write gives back is not looked at.
    if (output_redirected_) {
        static constexpr std::uint8_t BELL[1] = {7};
        streams_.write_stdout(BELL);
    } else {
        display_.bell();
    }
}

void Console::show_key_line(bool shown) {
    key_line_shown_ = shown;
    draw_function_key_line(display_, screen_rows_, line_width_, shown);
    sync_display_cursor();
}

platform::ScreenChange Console::follow_screen_change() {
    if (!screen_in_use_ || !display_.screen_changed()) return platform::ScreenChange::none;
    const platform::ChangedScreen c = display_.take_screen_change();
    if (c.change == platform::ScreenChange::none) return c.change;
    screen_rows_ = std::clamp(display_.rows(), 2, MAX_FIELD);
    cursor_row_ = std::clamp(c.cursor.row, 1, screen_rows_);
    if (c.change == platform::ScreenChange::taken_back && c.cursor.column > 1) {
        // Behind the other program's last text: the next row, scrolling the
        // whole screen when it is the bottom one.
        if (cursor_row_ == screen_rows_) display_.scroll_up(1, screen_rows_);
        else ++cursor_row_;
    }
    // After a stop the column is the other program's; after a resize the
    // console's own stays, where the terminal may have cut it.
    if (c.change == platform::ScreenChange::taken_back) cursor_column_ = 1;
    if (cursor_row_ == screen_rows_) {
        // On the bottom row the text is the game's after a resize, and comes
        // up with the cursor; after a stop it is the other program's, and the
        // text area scrolls as at start.
        const bool text_moves = c.change == platform::ScreenChange::resized;
        display_.scroll_up(1, text_moves ? screen_rows_ : screen_rows_ - 1);
        cursor_row_ = screen_rows_ - 1;
    }
    screen_used_ = true;
    if (key_line_shown_) draw_function_key_line(display_, screen_rows_, line_width_, true);
    sync_display_cursor();
    flush_unless_held();
    return c.change;
}

void Console::write_system_text(std::string_view text) {
    if (output_redirected_) {
        // Nothing is checked: the program is ending, and what is lost is lost.
        streams_.write_stdout(platform::bytes_of(text));
        return;
    }
    try {
        std::size_t start = 0;
        while (start <= text.size()) {
            const std::size_t brk = text.find(LINE_BREAK, start);
            const std::string_view part =
                text.substr(start, brk == std::string_view::npos ? std::string_view::npos : brk - start);
            put_text_to_screen(platform::bytes_of(part));
            if (brk == std::string_view::npos) break;
            put_char_to_screen(CR);
            start = brk + LINE_BREAK.size();
        }
    } catch (const RunTimeError&) {
        // A screen that fails while the program ends loses the text; the end
        // goes on.
    }
}

}  // namespace zarvell
