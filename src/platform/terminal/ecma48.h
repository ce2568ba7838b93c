#pragma once
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

// The escape sequences the program sends to a terminal (ECMA-48, with the
// DEC private ones every VT100-style terminal knows), each spelled here only.
namespace zarvell::platform::terminal::ecma48 {

inline constexpr char ESC = '\x1b';
inline constexpr std::string_view CSI = "\x1b[";

// Cursor position report, asked by DSR 6 and answered as CSI row ; column R.
inline constexpr std::string_view ASK_CURSOR_POSITION = "\x1b[6n";
inline constexpr char REPORT_SEPARATOR = ';';
inline constexpr char REPORT_FINAL = 'R';

// DECRQSS for DECSCUSR: the cursor's shape asked, answered as
// DCS 1 $ r Ps SP q ST (DCS 0 $ r ... ST: the terminal cannot tell).
inline constexpr std::string_view ASK_CURSOR_SHAPE = "\x1bP$q q\x1b\\";
inline constexpr std::string_view DCS = "\x1bP";
inline constexpr std::string_view STATUS_STRING = "$r";
inline constexpr std::string_view ST = "\x1b\\";

// DA2, the secondary device attributes: answered as CSI > Pp ; Pv ; Pc c,
// where Pp tells the kind of terminal; 83 ('S') is GNU screen.
inline constexpr std::string_view ASK_TERMINAL_KIND = "\x1b[>c";
inline constexpr char KIND_MARK = '>';
// DA1's answer, CSI ? Ps ; ... c, which some terminals give to DA2 too.
inline constexpr char PRIMARY_ATTRIBUTES_MARK = '?';
inline constexpr char KIND_FINAL = 'c';
inline constexpr int GNU_SCREEN_KIND = 83;

// IND: the cursor down one row, scrolling the region at its bottom row.
inline constexpr std::string_view INDEX = "\x1b" "D";
// DECSTBM without rows: the whole screen scrolls again.
inline constexpr std::string_view RESET_SCROLL_REGION = "\x1b[r";
// DECSC and DECRC: the cursor kept and put back, across a region reset.
inline constexpr std::string_view SAVE_CURSOR = "\x1b" "7";
inline constexpr std::string_view RESTORE_CURSOR = "\x1b" "8";

// SGR 0: the terminal's default colours and no attributes, whatever the
// shell left set; erasing and scrolling blank cells in these too.
inline constexpr std::string_view DEFAULT_RENDITION = "\x1b[0m";
// SGR 7 and 27: the key line's reverse video, on and off.
inline constexpr std::string_view REVERSE_VIDEO = "\x1b[7m";
inline constexpr std::string_view NORMAL_VIDEO = "\x1b[27m";

// DECTCEM.
inline constexpr std::string_view HIDE_CURSOR = "\x1b[?25l";
inline constexpr std::string_view SHOW_CURSOR = "\x1b[?25h";

// DECSCUSR shapes: 0 is the terminal's own; steady underline for overwrite,
// steady block for insert.
inline constexpr int TERMINAL_SHAPE = 0;
inline constexpr int UNDERLINE_SHAPE = 4;
inline constexpr int BLOCK_SHAPE = 2;
inline constexpr std::string_view SHAPE_FINAL = " q";
inline constexpr std::string_view TERMINAL_SHAPE_CURSOR = "\x1b[0 q";

// The alternate screen (xterm), where the UTF-8 probe is written so that the
// screen keeps every cell.
inline constexpr std::string_view ALTERNATE_SCREEN = "\x1b[?1049h";
inline constexpr std::string_view MAIN_SCREEN = "\x1b[?1049l";
// EL 2: blanks the cursor's row.
inline constexpr std::string_view ERASE_ROW = "\x1b[2K";
// ED 0: blanks from the cursor to the end of the screen.
inline constexpr std::string_view ERASE_BELOW = "\x1b[J";
// ECH 2: blanks the two cells the probe took, where there is no alternate
// screen.
inline constexpr std::string_view ERASE_TWO_CELLS = "\x1b[2X";
// A two-byte UTF-8 character (é): one column on a UTF-8 terminal, two on
// any other.
inline constexpr std::string_view UTF8_PROBE = "\xc3\xa9";

inline constexpr std::string_view BELL = "\a";
// BS: the cursor one cell left on its row, the shortest move there is.
inline constexpr std::string_view BACKSPACE = "\b";

// Sequences written as one, joined when compiled, so that a signal handler
// can write them without building anything.
template <const std::string_view&... parts>
inline constexpr auto joined_chars = [] {
    std::array<char, (parts.size() + ...)> out{};
    auto at = out.begin();
    ((at = std::copy(parts.begin(), parts.end(), at)), ...);
    return out;
}();
template <const std::string_view&... parts>
inline constexpr std::string_view joined{joined_chars<parts...>.data(), joined_chars<parts...>.size()};

// What a signal leaves first: the whole screen scrolling again, the cursor
// where the output left it.
inline constexpr std::string_view WHOLE_SCREEN_SCROLLS = joined<SAVE_CURSOR, RESET_SCROLL_REGION, RESTORE_CURSOR>;

// CUP: the cursor to a cell, 1-based.
inline std::string cursor_to(int row, int column) {
    return std::string(CSI) + std::to_string(row) + ';' + std::to_string(column) + 'H';
}

// CUB and CUF: the cursor left or right on its row by a count of cells.
inline std::string cursor_left(int cells) { return std::string(CSI) + std::to_string(cells) + 'D'; }
inline std::string cursor_right(int cells) { return std::string(CSI) + std::to_string(cells) + 'C'; }
inline std::string cursor_up(int rows) { return std::string(CSI) + std::to_string(rows) + 'A'; }
// CR: the cursor to the first column of its row.
inline constexpr std::string_view CARRIAGE_RETURN = "\r";

// DECSTBM: rows first..last scroll, the rest stay.
inline std::string scroll_region(int first_row, int last_row) {
    return std::string(CSI) + std::to_string(first_row) + ';' + std::to_string(last_row) + 'r';
}

// DECSCUSR.
inline std::string cursor_shape(int shape) {
    return std::string(CSI) + std::to_string(shape) + std::string(SHAPE_FINAL);
}

}  // namespace zarvell::platform::terminal::ecma48
