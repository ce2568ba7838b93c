#pragma once

namespace zarvell::platform::windows {

// Where the game's screen stands in a console's buffer after a change of its
// size, in rows of the buffer counted from 0. The screen is as many rows as
// the window shows now. Where the window shows the cursor, the screen is the
// window. A window scrolled back into the buffer's history (the scroll bar
// moved before the change) is not the game's: its screen stays on its own
// rows, from the top it had, moved down only as far as it must to hold the
// cursor, and never past the buffer's end. So the history above the game's
// rows is never drawn on.
struct BufferRows {
    int top = 0;     // the screen's top row before the change
    int rows = 25;   // the window's rows now
    int height = 25; // the buffer's rows now
};
int screen_top_after_resize(BufferRows screen, int window_top, int cursor_row);

}  // namespace zarvell::platform::windows
