#include "editor/line_screen.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "platform/bytes.h"
#include "runtime/line_break.h"

namespace zarvell {

namespace {

std::span<const std::uint8_t> span_of(const std::string& text, int from, int to) {
    return platform::bytes_of(text).subspan(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

}  // namespace

void LineScreen::start(bool quiet) {
    quiet_ = quiet;
    at_ = 0;
    if (quiet_) return;
    // Through the console, so that it knows the screen is in use and gives
    // the cursor back at the end even when nothing else reaches the screen.
    console_.move_cursor(console_.cursor_row(), console_.cursor_column());
    hide_mark();
    leave_full_row(std::string(), 0);
}

void LineScreen::show_change(const LineBuffer& line, const TextChange& change) {
    if (quiet_) return;
    const std::string& text = line.text();
    go_to(text, change.first);
    // Characters that kept their place are on the screen already.
    write(text, change.first, change.end >= 0 ? change.end : line.length());
    if (change.old_length > line.length()) {
        const std::string blanks(static_cast<std::size_t>(change.old_length - line.length()), ' ');
        console_.put_text_to_screen(platform::bytes_of(blanks));
        at_ = change.old_length;
    }
    follow(line);
}

void LineScreen::follow(const LineBuffer& line) {
    if (quiet_) return;
    go_to(line.text(), line.cursor());
    leave_full_row(line.text(), line.cursor());
}

void LineScreen::go_to(const std::string& text, int position) {
    if (position < at_) move_back(at_ - position);
    else write(text, at_, position);
    at_ = position;
}

void LineScreen::write(const std::string& text, int from, int to) {
    if (to <= from) return;
    console_.put_text_to_screen(span_of(text, from, to));
    at_ = to;
}

void LineScreen::move_back(int places) {
    // Counted over the rows as one band, the column behind a full row being
    // the start of the next row; what scrolled off the top stays at (1, 1).
    const int width = console_.line_width();
    const int place = std::max(0, (console_.cursor_row() - 1) * width + console_.cursor_column() - 1 - places);
    console_.move_cursor(place / width + 1, place % width + 1);
}

void LineScreen::leave_full_row(const std::string& text, int position) {
    // A cursor waiting behind the last column would show at the row's end;
    // writing the character under it and stepping back shows it at the start
    // of the next row, scrolling the text area if need be.
    if (console_.cursor_column() <= console_.line_width()) return;
    const bool inside = position < static_cast<int>(text.size());
    console_.put_char_to_screen(inside ? static_cast<std::uint8_t>(text[static_cast<std::size_t>(position)]) : ' ');
    move_back(1);
}

void LineScreen::show_mark(bool insert_mode) {
    if (quiet_) return;
    console_.show_cursor(insert_mode ? platform::CursorShape::block : platform::CursorShape::underline);
}

void LineScreen::hide_mark() {
    if (quiet_) return;
    console_.hide_cursor();
}

void LineScreen::show_key_line(bool shown) {
    if (quiet_) return;
    console_.show_key_line(shown);
}

void LineScreen::follow_screen_change(const LineBuffer& line) {
    if (quiet_) return;
    const platform::ScreenChange change = console_.follow_screen_change();
    if (change == platform::ScreenChange::none) return;
    int first = 0;
    if (change == platform::ScreenChange::resized) {
        // From the line's start, as far as it is still on the screen; the
        // part above the top row stays unseen.
        const int width = console_.line_width();
        const int start = (console_.cursor_row() - 1) * width + console_.cursor_column() - 1 - at_;
        first = std::max(0, -start);
        const int from = std::max(0, start);
        console_.move_cursor(from / width + 1, from % width + 1);
    }
    at_ = first;
    write(line.text(), first, line.length());
    follow(line);
}

bool LineScreen::write_out(const LineBuffer& line, bool keyboard_input, bool ends_line) {
    const std::string& text = line.text();
    // With the output redirected the screen still follows the typing: its
    // cursor goes behind the text as in screen mode. The whole line is not
    // written to the screen again: it is already there.
    const bool echoed = console_.output_redirected() && keyboard_input && !quiet_;
    if (echoed) {
        go_to(text, line.length());
        if (ends_line) console_.put_char_to_screen(CR);
        console_.flush();
    }
    const std::size_t from = console_.output_redirected() ? 0 : static_cast<std::size_t>(line.cursor());
    console_.put_text(std::string_view(text).substr(from));
    at_ = line.length();
    return echoed && ends_line;
}

}  // namespace zarvell
