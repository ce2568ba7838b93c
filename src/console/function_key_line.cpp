/*
 * Paints or blanks one screen row by writing runs of cells straight to the display; no flush is
 * made here, so the caller decides when the row goes out.
 */
#include "console/function_key_line.h"

#include <cstdint>
#include <string>

#include "platform/bytes.h"

namespace zarvell {

namespace {

constexpr int KEY_COLUMNS = 8;

void draw_key(platform::Display& display, int row, int number) {
    // Columns count from 1: key 10 starts at 73, and its two digits, five reverse blanks and one
    // plain blank end at 80.
    const int column = (number - 1) * KEY_COLUMNS + 1;
    const std::string label = std::to_string(number);
    const int label_width = static_cast<int>(label.size());
    // The field shrinks by one after a two-digit number, so every key keeps
    // its eight columns.
    const std::string field(static_cast<std::size_t>(KEY_COLUMNS - 1 - label_width), ' ');
    display.put_run({row, column}, platform::bytes_of(label));
    display.put_run({row, column + label_width}, platform::bytes_of(field), platform::CellStyle::reverse);
    display.put_run({row, column + KEY_COLUMNS - 1}, platform::bytes_of(std::string(1, ' ')));
}

}  // namespace

void draw_function_key_line(platform::Display& display, int row, int width, bool shown) {
    display.set_key_line(row, shown);
    if (!shown) {
        display.put_run({row, 1}, platform::bytes_of(std::string(static_cast<std::size_t>(width), ' ')));
        return;
    }
    // A key that would not fit whole is left out: width 85 gives ten keys and leaves columns 81 to
    // 85 unwritten.
    for (int number = 1; number <= width / KEY_COLUMNS; ++number) draw_key(display, row, number);
}

}  // namespace zarvell
