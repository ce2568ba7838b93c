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

// How the screen changed under the program, by no doing of its own.
enum class ScreenChange : std::uint8_t {
    none,
    // Its size changed; the text moved with the cursor, as the device keeps
    // it.
    resized,
    // Another program had it meanwhile (the game was stopped) and left the
    // cursor where it stopped writing.
    taken_back,
};

struct ChangedScreen {
    ScreenChange change = ScreenChange::none;
    // Where the device's cursor stands now.
    CellPosition cursor;
};

// The text display: a grid of code page 437 characters with a cursor.
// Implementations may gather what they are told; `flush` hands it all to the
// device, and callers flush before every operation of theirs returns.
class Display {
public:
    virtual ~Display() = default;
    // The size now; it changes only when a change is taken.
    virtual int columns() const = 0;  // 80 where the device reports none
    virtual int rows() const = 0;
    // Where the cursor stood when the program started.
    virtual CellPosition start_cursor() = 0;
    // Said before start_cursor when the display shows only the echo of typed
    // keys, standard output going elsewhere: none of the program's output
    // will be drawn over what the display may have to write first.
    virtual void set_echo_only() {}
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
    // Gives the whole display back as it was at start: the cursor visible in
    // its start shape, and the key line (`set_key_line`) cleared.
    virtual void give_back() = 0;
    // The row of the function-key line, a row outside the text that shows
    // something of the program's, while `shown`: it is cleared when the
    // display is given back, however the program ends. A display that keeps
    // nothing after the program need not care.
    virtual void set_key_line(int row, bool shown) {
        (void)row;
        (void)shown;
    }
    virtual void bell() = 0;
    virtual void flush() = 0;

    // Whether the screen changed under the program since the last change was
    // taken; cheap, asked before drawing and while a key is awaited.
    virtual bool screen_changed() { return false; }
    // Takes the change: from now on rows() and columns() give the new size,
    // and the cursor's place (unknown to the display meanwhile) is found out.
    virtual ChangedScreen take_screen_change() { return {}; }
    // A fault of the device that kept the screen from showing what it was
    // told, reported once: `Reason::ok` when there was none since the last
    // call. A display that cannot tell never reports one.
    virtual Reason fault() { return Reason::ok; }
};

}  // namespace zarvell::platform
