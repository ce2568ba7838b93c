#pragma once
#include "platform/display.h"

namespace zarvell {

// Draws the function-key line on `row`, the row below the text area: keys 1
// to width / 8, eight columns each (the number, its text in reverse video,
// one blank). No key ever has a text, so the fields stay blank. `shown`
// false clears the row. While shown, the display clears it at the end.
void draw_function_key_line(platform::Display& display, int row, int width, bool shown);

}  // namespace zarvell
