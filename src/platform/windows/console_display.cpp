#include "platform/windows/console_display.h"

#include <algorithm>
#include <utility>

#include "platform/code_page_437.h"
#include "platform/windows/console_band.h"

namespace zarvell::platform::windows {

namespace {

// The cursor's size in percent of the cell: the console's own size for
// overwrite (an underline as it usually is), half the cell for insert. A
// console that starts with a taller cursor gets the usual underline for
// overwrite, so the two stay apart.
constexpr DWORD USUAL_UNDERLINE = 25;
constexpr DWORD INSERT_BLOCK = 50;

WORD reversed(WORD attributes) {
    return static_cast<WORD>((attributes & 0xFF00) | ((attributes & 0x0F) << 4) | ((attributes & 0xF0) >> 4));
}

}  // namespace

ConsoleDisplay::ConsoleDisplay(HANDLE output) : output_(output) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (output_ == INVALID_HANDLE_VALUE || GetConsoleScreenBufferInfo(output_, &info) == 0) {
        output_ = INVALID_HANDLE_VALUE;
        return;
    }
    take_window(info);
    start_ = {std::clamp(info.dwCursorPosition.Y - top_ + 1, 1, rows_),
              std::clamp(info.dwCursorPosition.X - left_ + 1, 1, columns_)};
    normal_ = info.wAttributes;
    CONSOLE_CURSOR_INFO cursor{};
    if (GetConsoleCursorInfo(output_, &cursor) != 0) start_size_ = cursor.dwSize;
}

void ConsoleDisplay::take_window(const CONSOLE_SCREEN_BUFFER_INFO& info) {
    left_ = info.srWindow.Left;
    top_ = info.srWindow.Top;
    columns_ = std::max(1, info.srWindow.Right - info.srWindow.Left + 1);
    rows_ = std::max(2, info.srWindow.Bottom - info.srWindow.Top + 1);
}

ChangedScreen ConsoleDisplay::take_screen_change() {
    size_event_ = false;
    if (!usable()) return {};
    // A window that cannot be read again cannot be followed: what is drawn
    // next would land in rows the player may no longer see.
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(output_, &info) == 0) {
        failed();
        return {};
    }
    const int rows = std::max(2, info.srWindow.Bottom - info.srWindow.Top + 1);
    const int columns = std::max(1, info.srWindow.Right - info.srWindow.Left + 1);
    const auto top = static_cast<SHORT>(
        screen_top_after_resize({top_, rows, info.dwSize.Y}, info.srWindow.Top, info.dwCursorPosition.Y));
    if (rows == rows_ && columns == columns_ && top == top_ && info.srWindow.Left == left_) return {};
    // The key line's row, where the console kept it, is blanked unless it is
    // the new bottom row, on which the program draws the line again.
    const SHORT key_line = cell({key_line_, 1}).Y;
    take_window(info);
    top_ = top;
    if (key_line_ != 0 && key_line >= 0 && key_line < info.dwSize.Y && key_line != top_ + rows_ - 1 &&
        !blank_row(key_line))
        failed();
    key_line_ = 0;
    const CellPosition cursor{info.dwCursorPosition.Y - top_ + 1, info.dwCursorPosition.X - left_ + 1};
    return {ScreenChange::resized, cursor};
}

bool ConsoleDisplay::blank_row(SHORT buffer_row) {
    const COORD row_start{left_, buffer_row};
    const auto n = static_cast<DWORD>(columns_);
    DWORD characters = 0, attributes = 0;
    if (FillConsoleOutputCharacterW(output_, L' ', n, row_start, &characters) != 0 && characters == n &&
        FillConsoleOutputAttribute(output_, normal_, n, row_start, &attributes) != 0 && attributes == n)
        return true;
    // The same blanks as cells, in the call that sets both at once.
    cells_.assign(static_cast<std::size_t>(columns_), blank());
    return write_cells(buffer_row - top_ + 1, 1, columns_, 1);
}

COORD ConsoleDisplay::cell(CellPosition at) const {
    return {static_cast<SHORT>(left_ + at.column - 1), static_cast<SHORT>(top_ + at.row - 1)};
}

void ConsoleDisplay::failed() {
    // Reported once; what is drawn after it is lost as well.
    if (!broken_) fault_ = Reason::device_fault;
    broken_ = true;
}

bool ConsoleDisplay::usable() const { return output_ != INVALID_HANDLE_VALUE && !broken_; }

Reason ConsoleDisplay::fault() { return std::exchange(fault_, Reason::ok); }

CHAR_INFO ConsoleDisplay::blank() const {
    CHAR_INFO c{};
    c.Char.UnicodeChar = L' ';
    c.Attributes = normal_;
    return c;
}

void ConsoleDisplay::put_run(CellPosition at, std::span<const std::uint8_t> chars, CellStyle style) {
    // What passes a window narrower than the text is not drawn: written on,
    // it would go on in the next row.
    if (at.column > columns_) return;
    chars = chars.first(std::min(chars.size(), static_cast<std::size_t>(columns_ - at.column + 1)));
    if (!usable() || chars.empty()) return;
    glyphs_.clear();
    for (const std::uint8_t c : chars)
        glyphs_.push_back(c == 0 ? L' ' : static_cast<wchar_t>(unicode_of_cp437(c)));
    colours_.assign(chars.size(), style == CellStyle::reverse ? reversed(normal_) : normal_);
    const auto n = static_cast<DWORD>(chars.size());
    DWORD characters = 0, attributes = 0;
    if (WriteConsoleOutputCharacterW(output_, glyphs_.data(), n, cell(at), &characters) != 0 && characters == n &&
        WriteConsoleOutputAttribute(output_, colours_.data(), n, cell(at), &attributes) != 0 && attributes == n)
        return;
    // The same cells in the one call that sets characters and colours
    // together.
    cells_.resize(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) {
        cells_[i].Char.UnicodeChar = glyphs_[i];
        cells_[i].Attributes = colours_[i];
    }
    if (!write_cells(at.row, at.column, static_cast<int>(chars.size()), 1)) failed();
}

bool ConsoleDisplay::write_cells(int row, int column, int width, int height) {
    const COORD from = cell({row, column});
    SMALL_RECT area{from.X, from.Y, static_cast<SHORT>(from.X + width - 1), static_cast<SHORT>(from.Y + height - 1)};
    const SMALL_RECT wanted = area;
    return WriteConsoleOutputW(output_, cells_.data(), COORD{static_cast<SHORT>(width), static_cast<SHORT>(height)},
                               COORD{0, 0}, &area) != 0 &&
           area.Left == wanted.Left && area.Top == wanted.Top && area.Right == wanted.Right &&
           area.Bottom == wanted.Bottom;
}

void ConsoleDisplay::scroll_up(int first_row, int last_row) {
    if (!usable()) return;
    // The rows under the band's first move up onto it, and the clip keeps
    // the rows outside the band as they are; the row left behind is filled
    // blank. The destination is never above the window, where a console may
    // refuse it.
    const auto right = static_cast<SHORT>(left_ + columns_ - 1);
    const auto first = static_cast<SHORT>(top_ + first_row - 1);
    const auto last = static_cast<SHORT>(top_ + last_row - 1);
    const CHAR_INFO fill = blank();
    if (first_row < last_row) {
        const SMALL_RECT moved{left_, static_cast<SHORT>(first + 1), right, last};
        const SMALL_RECT band{left_, first, right, last};
        if (ScrollConsoleScreenBufferW(output_, &moved, &band, COORD{left_, first}, &fill) != 0) return;
    }
    if (!rewrite_band_up(first_row, last_row)) failed();
}

bool ConsoleDisplay::rewrite_band_up(int first_row, int last_row) {
    if (!usable()) return false;
    const int moved_rows = last_row - first_row;
    cells_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(moved_rows + 1), blank());
    if (moved_rows > 0) {
        const COORD from = cell({first_row + 1, 1});
        SMALL_RECT area{from.X, from.Y, static_cast<SHORT>(from.X + columns_ - 1),
                        static_cast<SHORT>(from.Y + moved_rows - 1)};
        if (ReadConsoleOutputW(output_, cells_.data(),
                               COORD{static_cast<SHORT>(columns_), static_cast<SHORT>(moved_rows)}, COORD{0, 0},
                               &area) == 0)
            return false;
    }
    return write_cells(first_row, 1, columns_, moved_rows + 1);
}

void ConsoleDisplay::set_cursor(CellPosition at) {
    if (!usable()) return;
    // The console has no column behind the last: the cursor waits on it.
    at.column = std::min(at.column, columns_);
    if (SetConsoleCursorPosition(output_, cell(at)) == 0) failed();
}

void ConsoleDisplay::set_cursor_info(DWORD size, bool visible) {
    if (!usable()) return;
    const CONSOLE_CURSOR_INFO info{size, visible ? TRUE : FALSE};
    if (SetConsoleCursorInfo(output_, &info) == 0) failed();
}

void ConsoleDisplay::show_cursor(CursorShape shape) {
    const DWORD underline = start_size_ < INSERT_BLOCK ? start_size_ : USUAL_UNDERLINE;
    set_cursor_info(shape == CursorShape::block ? INSERT_BLOCK : underline, true);
}

void ConsoleDisplay::hide_cursor() {
    if (!usable()) return;
    CONSOLE_CURSOR_INFO info{};
    if (GetConsoleCursorInfo(output_, &info) == 0) info.dwSize = start_size_;
    set_cursor_info(info.dwSize, false);
}

// Left in the window, the key line would stand among what runs next in the
// console: its row is blanked in the colours found at start. The program is
// ending: what fails here is not reported.
void ConsoleDisplay::give_back() {
    if (output_ != INVALID_HANDLE_VALUE && key_line_ != 0) blank_row(cell({key_line_, 1}).Y);
    key_line_ = 0;
    set_cursor_info(start_size_, true);
}

void ConsoleDisplay::bell() {
    if (output_ == INVALID_HANDLE_VALUE) return;
    // The console's own output sounds it and moves nothing.
    DWORD written = 0;
    WriteConsoleW(output_, L"\a", 1, &written, nullptr);
}

}  // namespace zarvell::platform::windows
