#pragma once
#include <string>

#include "platform/display.h"

namespace zarvell::platform::posix {

// The display as a terminal that understands ECMA-48/VT100 sequences. What
// the program is told to show is gathered and written in one request at
// `flush`.
class PosixDisplay : public Display {
public:
    // fd: the terminal to draw on, or -1 when there is none.
    explicit PosixDisplay(int fd);

    int columns() const override { return columns_; }
    int rows() const override { return rows_; }
    CellPosition start_cursor() override;
    void put_run(CellPosition at, std::span<const std::uint8_t> chars, CellStyle style) override;
    void scroll_up(int first_row, int last_row) override;
    void set_cursor(CellPosition at) override;
    void show_cursor(CursorShape shape) override;
    void hide_cursor() override;
    void restore_cursor() override;
    void bell() override;
    void flush() override;

private:
    void move_to(CellPosition at);

    int fd_;
    int columns_ = 80;
    int rows_ = 25;
    std::string pending_;
};

}  // namespace zarvell::platform::posix
