/*
 * Works out the screen's new top row by arithmetic alone, without a console call.
 */
#include "platform/windows/console_band.h"

#include <algorithm>

namespace zarvell::platform::windows {

int screen_top_after_resize(BufferRows screen, int window_top, int cursor_row) {
    if (cursor_row >= window_top && cursor_row < window_top + screen.rows) return window_top;
    // With top 100, 25 rows and the cursor on 130 this gives 106, so the cursor is on the last
    // row.
    int top = std::max(screen.top, cursor_row - screen.rows + 1);
    top = std::min(top, screen.height - screen.rows);
    return std::max(top, 0);
}

}  // namespace zarvell::platform::windows
