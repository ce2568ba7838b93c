/*
 * Keeps a text screen in memory as two grids of the same shape, characters and styles, so that
 * tests can read back what was drawn. Drawing and scrolling change the grids at once and set a
 * drawn mark, which flush weighs together with the cursor's state to decide whether a write is
 * counted. Callers use 1-based rows and columns, shifted down by one at each access. A screen
 * change is held until it is taken, and only then resizes the grids.
 */
#include "fakes/fake_display.h"

#include <stdexcept>

namespace zarvell::fakes {

FakeDisplay::FakeDisplay(int columns, int rows, platform::CellPosition start)
    : columns_(columns), rows_(rows), start_(start), cursor_(start), flushed_cursor_(start),
      cells_(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(columns), ' ')),
      styles_(static_cast<std::size_t>(rows),
              std::vector<platform::CellStyle>(static_cast<std::size_t>(columns))) {}

void FakeDisplay::put_run(platform::CellPosition at, std::span<const std::uint8_t> chars,
                          platform::CellStyle style) {
    // Checked before anything is counted or stored, so a refused run leaves no trace. On 80
    // columns, 3 characters at column 78 end at 78 + 3 - 1 = 80 and fit; 4 throw.
    if (at.row < 1 || at.row > rows_ || at.column < 1 ||
        at.column + static_cast<int>(chars.size()) - 1 > columns_)
        throw std::logic_error("put_run outside the screen");
    ++runs;
    drawn_ = true;
    chars_put += static_cast<int>(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const auto col = static_cast<std::size_t>(at.column - 1) + i;
        cells_[static_cast<std::size_t>(at.row - 1)][col] = static_cast<char>(chars[i]);
        styles_[static_cast<std::size_t>(at.row - 1)][col] = style;
    }
}

void FakeDisplay::change_screen(platform::ChangedScreen change, int rows) {
    change_ = change;
    changed_rows_ = rows;
}

platform::ChangedScreen FakeDisplay::take_screen_change() {
    const platform::ChangedScreen change = change_;
    change_ = {};
    // With no change pending, changed_rows_ may still be 0, and using it would empty the grids.
    if (change.change == platform::ScreenChange::none) return change;
    rows_ = changed_rows_;
    cells_.resize(static_cast<std::size_t>(rows_), std::string(static_cast<std::size_t>(columns_), ' '));
    styles_.resize(static_cast<std::size_t>(rows_),
                   std::vector<platform::CellStyle>(static_cast<std::size_t>(columns_)));
    cursor_ = change.cursor;
    return change;
}

void FakeDisplay::scroll_up(int first_row, int last_row) {
    if (first_row < 1 || last_row > rows_ || first_row > last_row)
        throw std::logic_error("scroll band outside the screen");
    ++scrolls;
    drawn_ = true;
    scroll_bands.emplace_back(first_row, last_row);
    // Goes from the top down so that each row is read before it is overwritten: for band 2 to 4,
    // row 3 goes to 2, row 4 to 3, then row 4 is blanked.
    for (int r = first_row; r < last_row; ++r) {
        cells_[static_cast<std::size_t>(r - 1)] = cells_[static_cast<std::size_t>(r)];
        styles_[static_cast<std::size_t>(r - 1)] = styles_[static_cast<std::size_t>(r)];
    }
    cells_[static_cast<std::size_t>(last_row - 1)] = std::string(static_cast<std::size_t>(columns_), ' ');
    styles_[static_cast<std::size_t>(last_row - 1)].assign(static_cast<std::size_t>(columns_),
                                                           platform::CellStyle::normal);
}

void FakeDisplay::show_cursor(platform::CursorShape shape) {
    cursor_visible_ = true;
    shape_ = shape;
}

void FakeDisplay::give_back() {
    cursor_visible_ = true;
    shape_ = platform::CursorShape::underline;
    given_back_ = true;
    drawn_ = true;
}

void FakeDisplay::flush() {
    ++flushes;
    const bool cursor_moved = cursor_.row != flushed_cursor_.row || cursor_.column != flushed_cursor_.column;
    // The cursor's state is compared, not its calls: moved away and back between two flushes, it
    // adds no write.
    if (drawn_ || cursor_moved || cursor_visible_ != flushed_visible_ || shape_ != flushed_shape_) ++writes;
    drawn_ = false;
    flushed_cursor_ = cursor_;
    flushed_visible_ = cursor_visible_;
    flushed_shape_ = shape_;
}

std::string FakeDisplay::row(int r) const { return cells_.at(static_cast<std::size_t>(r - 1)); }

std::string FakeDisplay::row_trimmed(int r) const {
    std::string s = row(r);
    // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole string is
    // erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

char FakeDisplay::at(int r, int c) const {
    return cells_.at(static_cast<std::size_t>(r - 1)).at(static_cast<std::size_t>(c - 1));
}

platform::CellStyle FakeDisplay::style_at(int r, int c) const {
    return styles_.at(static_cast<std::size_t>(r - 1)).at(static_cast<std::size_t>(c - 1));
}

void FakeDisplay::set_row(int r, const std::string& text) {
    std::string& cells = cells_.at(static_cast<std::size_t>(r - 1));
    // Cut here and padded below, the row keeps its width; styles, counters and the drawn mark stay
    // as they were.
    cells = text.substr(0, static_cast<std::size_t>(columns_));
    cells.resize(static_cast<std::size_t>(columns_), ' ');
}

}  // namespace zarvell::fakes
