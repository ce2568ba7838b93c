#pragma once
#include <vector>

#include "platform/display.h"
#include "platform/windows/win32.h"

namespace zarvell::platform::windows {

// The display as a Windows console, through its own calls: characters and
// attributes put into the cells of the visible window, a band scrolled with
// ScrollConsoleScreenBuffer, the cursor's place and size. Rows and columns
// count from the window's top left cell. Characters are code page 437, put as
// their Unicode glyphs, so the console's code page does not matter. Nothing
// is gathered: each call is done at once, a run of characters in one call.
// Every call whose failure would leave the screen wrong is checked: a run and
// a scroll that fail are written again as whole cells; when that fails too,
// or the cursor cannot be placed or shaped, the display reports a device
// fault (once) and draws nothing more.
class ConsoleDisplay : public Display {
public:
    // output: the console's screen buffer, or INVALID_HANDLE_VALUE when there
    // is none (then nothing is shown).
    explicit ConsoleDisplay(HANDLE output);

    int columns() const override { return columns_; }
    int rows() const override { return rows_; }
    CellPosition start_cursor() override { return start_; }
    void put_run(CellPosition at, std::span<const std::uint8_t> chars, CellStyle style) override;
    void scroll_up(int first_row, int last_row) override;
    void set_cursor(CellPosition at) override;
    void show_cursor(CursorShape shape) override;
    void hide_cursor() override;
    void give_back() override;
    void set_key_line(int row, bool shown) override { key_line_ = shown ? row : 0; }
    void bell() override;
    void flush() override {}
    Reason fault() override;
    bool screen_changed() override { return size_event_; }
    // The window as it is now: its rows and columns, the cursor in it; a
    // window scrolled back into the history keeps the game's screen on its
    // own rows (console_band.h). The key line's row, left inside the screen
    // above its new bottom row, is blanked: the program draws it on the new
    // bottom row.
    ChangedScreen take_screen_change() override;

    // The console's input told of a change of its size.
    void note_size_event() { size_event_ = true; }

    // What a failed scroll falls back to: the band's rows read and written
    // again one row up, its last row blank. False when that fails too.
    bool rewrite_band_up(int first_row, int last_row);

private:
    COORD cell(CellPosition at) const;
    CHAR_INFO blank() const;
    // Takes the window's place and size from what the console says.
    void take_window(const CONSOLE_SCREEN_BUFFER_INFO& info);
    // Blanks a row of the buffer in the colours found at start; false when
    // neither way of writing it works.
    bool blank_row(SHORT buffer_row);
    void set_cursor_info(DWORD size, bool visible);
    // Writes `cells_`, width by height, with its top left at the cell given.
    bool write_cells(int row, int column, int width, int height);
    bool usable() const;
    void failed();

    HANDLE output_;
    int columns_ = 80;
    int rows_ = 25;
    SHORT left_ = 0;
    SHORT top_ = 0;
    CellPosition start_{25, 1};
    WORD normal_ = 0x07;
    DWORD start_size_ = 25;
    int key_line_ = 0;  // the row of the key line, which the program draws on its own; 0: none
    bool broken_ = false;  // a call failed beyond repair
    bool size_event_ = false;  // not yet taken
    Reason fault_ = Reason::ok;  // not yet reported
    // A run's cells, kept to be filled again by the next.
    std::vector<wchar_t> glyphs_;
    std::vector<WORD> colours_;
    std::vector<CHAR_INFO> cells_;
};

}  // namespace zarvell::platform::windows
