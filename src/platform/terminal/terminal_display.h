#pragma once
#include <optional>
#include <string>

#include "platform/display.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_transport.h"

namespace zarvell::platform::terminal {

// The display as a terminal that understands ECMA-48/VT100 sequences. What
// the program is told to show is gathered and written in one request at
// `flush`. Characters are code page 437, written as their glyphs: in UTF-8 on
// a UTF-8 terminal; on any other in ISO-8859-1, '?' for a glyph it lacks.
class TerminalDisplay : public Display {
public:
    // input: where the terminal's answers arrive, through the same device.
    TerminalDisplay(TerminalTransport& device, TerminalInput& input);

    int columns() const override { return columns_; }
    int rows() const override { return rows_; }
    CellPosition start_cursor() override;
    void put_run(CellPosition at, std::span<const std::uint8_t> chars, CellStyle style) override;
    void scroll_up(int first_row, int last_row) override;
    void set_cursor(CellPosition at) override;
    void show_cursor(CursorShape shape) override;
    void hide_cursor() override;
    void restore_cursor() override;
    void own_row(int row, bool owned) override;
    void bell() override;
    void flush() override;

    bool utf8() const { return utf8_; }

private:
    void move_to(CellPosition at);
    void put_char(std::uint8_t c);
    void begin_drawing();
    CellPosition ask_start_cursor();
    std::optional<CellPosition> ask_cursor();
    bool probe_utf8(CellPosition at);
    std::string hand_back() const;
    void clear_owned_row(std::string& out) const;
    void cursor_as_found(std::string& out) const;
    void note_hand_back();

    TerminalTransport& device_;
    TerminalInput& input_;
    int columns_ = 80;
    int rows_ = 25;
    bool utf8_ = false;
    bool drawn_ = false;  // the default rendition was set
    int shape_ = 0;  // the cursor shape set last (DECSCUSR), 0: the terminal's own
    int found_shape_ = 0;  // the shape at start, 0 when the terminal did not tell
    bool hidden_ = false;
    int owned_row_ = 0;    // 0: none
    std::string noted_hand_back_;
    std::optional<CellPosition> start_;
    std::string pending_;
};

}  // namespace zarvell::platform::terminal
