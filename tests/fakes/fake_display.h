#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/display.h"

namespace zarvell::fakes {

// A screen grid in memory with a cursor, counting what it is asked to do.
class FakeDisplay : public platform::Display {
public:
    FakeDisplay(int columns = 80, int rows = 25, platform::CellPosition start = {1, 1});

    int columns() const override { return columns_; }
    int rows() const override { return rows_; }
    platform::CellPosition start_cursor() override { return start_; }
    void put_run(platform::CellPosition at, std::span<const std::uint8_t> chars,
                 platform::CellStyle style) override;
    void scroll_up(int first_row, int last_row) override;
    void set_cursor(platform::CellPosition at) override { cursor_ = at; }
    void show_cursor(platform::CursorShape shape) override;
    void hide_cursor() override { cursor_visible_ = false; }
    void give_back() override;
    void bell() override {
        ++bells;
        drawn_ = true;
    }
    void flush() override;
    bool screen_changed() override { return change_.change != platform::ScreenChange::none; }
    platform::ChangedScreen take_screen_change() override;

    // The screen changes under the program: the next take gives this change,
    // the display then has `rows` rows (the grid kept from its top).
    void change_screen(platform::ChangedScreen change, int rows);
    // The fault set in `fault_to_report`, once.
    platform::Reason fault() override { return std::exchange(fault_to_report, platform::Reason::ok); }

    // Row text, 1-based, with trailing blanks kept.
    std::string row(int r) const;
    // Row text without trailing blanks.
    std::string row_trimmed(int r) const;
    char at(int r, int c) const;
    platform::CellStyle style_at(int r, int c) const;
    void set_row(int r, const std::string& text);
    platform::CellPosition cursor() const { return cursor_; }
    bool cursor_visible() const { return cursor_visible_; }
    platform::CursorShape cursor_shape() const { return shape_; }
    bool given_back() const { return given_back_; }

    int bells = 0;
    int flushes = 0;
    // Flushes that had something to hand over, as a display that sends only
    // what changed writes them: something drawn, scrolled or rung, or the
    // cursor's place, visibility or shape not as at the last flush.
    int writes = 0;
    int runs = 0;          // put_run calls
    int scrolls = 0;       // scroll_up calls
    int chars_put = 0;     // characters put in all
    std::vector<std::pair<int, int>> scroll_bands;
    platform::Reason fault_to_report = platform::Reason::ok;

private:
    int columns_;
    int rows_;
    platform::CellPosition start_;
    platform::CellPosition cursor_;
    bool cursor_visible_ = true;
    bool given_back_ = false;
    platform::CursorShape shape_ = platform::CursorShape::underline;
    bool drawn_ = false;
    platform::CellPosition flushed_cursor_;
    bool flushed_visible_ = true;
    platform::CursorShape flushed_shape_ = platform::CursorShape::underline;
    platform::ChangedScreen change_;
    int changed_rows_ = 0;
    std::vector<std::string> cells_;
    std::vector<std::vector<platform::CellStyle>> styles_;
};

}  // namespace zarvell::fakes
