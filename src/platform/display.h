#pragma once
#include <cstdint>
#include <span>

#include "platform/reason.h"

namespace zarvell::platform {

// Rows and columns are 1-based, as the console counts them.
struct CellPosition {
    int row = 1;
    int column = 1;
};

enum class CursorShape : std::uint8_t { underline, block };

enum class CellStyle : std::uint8_t { normal, reverse };

// The text display: a grid of code page 437 characters with a cursor.
// Implementations may gather what they are told; `flush` hands it all to the
// device, and callers flush before every operation of theirs returns.
class Display {
public:
    virtual ~Display() = default;
    virtual int columns() const = 0;  // 80 where the device reports none
    virtual int rows() const = 0;
    // Where the cursor stood when the program started.
    virtual CellPosition start_cursor() = 0;
    // Puts a run of characters on one row, starting at a column. The run never
    // passes the row's last column.
    virtual void put_run(CellPosition at, std::span<const std::uint8_t> chars,
                         CellStyle style = CellStyle::normal) = 0;
    // Scrolls rows first..last up by one; row last becomes blank. Rows outside
    // the band are not touched.
    virtual void scroll_up(int first_row, int last_row) = 0;
    virtual void set_cursor(CellPosition at) = 0;
    virtual void show_cursor(CursorShape shape) = 0;
    virtual void hide_cursor() = 0;
    // Gives the display back as it was at start: the cursor visible in its
    // start shape, and the row noted by `own_row` cleared.
    virtual void restore_cursor() = 0;
    // A row outside the text that shows something of the program's (the
    // function-key line) while `owned`: it is cleared when the display is
    // given back, however the program ends. A display that keeps nothing
    // after the program need not care.
    virtual void own_row(int row, bool owned) {
        (void)row;
        (void)owned;
    }
    virtual void bell() = 0;
    virtual void flush() = 0;
    // A fault of the device that kept the screen from showing what it was
    // told, reported once: `Reason::ok` when there was none since the last
    // call. A display that cannot tell never reports one.
    virtual Reason fault() { return Reason::ok; }
};

}  // namespace zarvell::platform
