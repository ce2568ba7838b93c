#include "platform/windows/console_display.h"

#include <algorithm>

#include "platform/code_page_437.h"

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
    left_ = info.srWindow.Left;
    top_ = info.srWindow.Top;
    columns_ = std::max(1, info.srWindow.Right - info.srWindow.Left + 1);
    rows_ = std::max(2, info.srWindow.Bottom - info.srWindow.Top + 1);
    start_ = {std::clamp(info.dwCursorPosition.Y - top_ + 1, 1, rows_),
              std::clamp(info.dwCursorPosition.X - left_ + 1, 1, columns_)};
    normal_ = info.wAttributes;
    CONSOLE_CURSOR_INFO cursor{};
    if (GetConsoleCursorInfo(output_, &cursor) != 0) start_size_ = cursor.dwSize;
}

COORD ConsoleDisplay::cell(CellPosition at) const {
    return {static_cast<SHORT>(left_ + at.column - 1), static_cast<SHORT>(top_ + at.row - 1)};
}

void ConsoleDisplay::put_run(CellPosition at, std::span<const std::uint8_t> chars, CellStyle style) {
    if (output_ == INVALID_HANDLE_VALUE || chars.empty()) return;
    glyphs_.clear();
    for (const std::uint8_t c : chars)
        glyphs_.push_back(c == 0 ? L' ' : static_cast<wchar_t>(unicode_of_cp437(c)));
    colours_.assign(chars.size(), style == CellStyle::reverse ? reversed(normal_) : normal_);
    const auto n = static_cast<DWORD>(chars.size());
    DWORD written = 0;
    WriteConsoleOutputCharacterW(output_, glyphs_.data(), n, cell(at), &written);
    WriteConsoleOutputAttribute(output_, colours_.data(), n, cell(at), &written);
}

void ConsoleDisplay::scroll_up(int first_row, int last_row) {
    if (output_ == INVALID_HANDLE_VALUE) return;
    // The band moves up one row inside itself: the clip keeps the rows
    // outside it as they are, and the row left behind is filled blank.
    const SMALL_RECT band{left_, static_cast<SHORT>(top_ + first_row - 1), static_cast<SHORT>(left_ + columns_ - 1),
                          static_cast<SHORT>(top_ + last_row - 1)};
    CHAR_INFO fill{};
    fill.Char.UnicodeChar = L' ';
    fill.Attributes = normal_;
    ScrollConsoleScreenBufferW(output_, &band, &band, COORD{left_, static_cast<SHORT>(band.Top - 1)}, &fill);
}

void ConsoleDisplay::set_cursor(CellPosition at) {
    if (output_ == INVALID_HANDLE_VALUE) return;
    // The console has no column behind the last: the cursor waits on it.
    at.column = std::min(at.column, columns_);
    SetConsoleCursorPosition(output_, cell(at));
}

void ConsoleDisplay::set_cursor_info(DWORD size, bool visible) {
    if (output_ == INVALID_HANDLE_VALUE) return;
    const CONSOLE_CURSOR_INFO info{size, visible ? TRUE : FALSE};
    SetConsoleCursorInfo(output_, &info);
}

void ConsoleDisplay::show_cursor(CursorShape shape) {
    const DWORD underline = start_size_ < INSERT_BLOCK ? start_size_ : USUAL_UNDERLINE;
    set_cursor_info(shape == CursorShape::block ? INSERT_BLOCK : underline, true);
}

void ConsoleDisplay::hide_cursor() {
    CONSOLE_CURSOR_INFO info{};
    if (output_ == INVALID_HANDLE_VALUE || GetConsoleCursorInfo(output_, &info) == 0) return;
    set_cursor_info(info.dwSize, false);
}

// Left in the window, the key line would stand among what runs next in the
// console: its row is blanked in the colours found at start.
void ConsoleDisplay::restore_cursor() {
    if (output_ != INVALID_HANDLE_VALUE && owned_row_ != 0) {
        const COORD row_start = cell({owned_row_, 1});
        const auto n = static_cast<DWORD>(columns_);
        DWORD written = 0;
        FillConsoleOutputCharacterW(output_, L' ', n, row_start, &written);
        FillConsoleOutputAttribute(output_, normal_, n, row_start, &written);
    }
    owned_row_ = 0;
    set_cursor_info(start_size_, true);
}

void ConsoleDisplay::bell() {
    if (output_ == INVALID_HANDLE_VALUE) return;
    // The console's own output sounds it and moves nothing.
    DWORD written = 0;
    WriteConsoleW(output_, L"\a", 1, &written, nullptr);
}

}  // namespace zarvell::platform::windows
