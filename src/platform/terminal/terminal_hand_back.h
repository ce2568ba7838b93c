#pragma once
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/terminal/signal_notes.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_start_probe.h"
#include "platform/terminal/terminal_writer.h"

namespace zarvell::platform::terminal {

// The bytes that give the terminal back as the program found it (at an end)
// and those that take it again (after a stop), built from what the writer
// and the start probe know, and noted for a device that writes them by
// itself from its signal handlers after each write. It also keeps the key
// line: the row of the program's own that must not be left on the screen.
class TerminalHandBack : public AfterWrite {
public:
    TerminalHandBack(const TerminalWriter& writer, const TerminalStartProbe& probe, const TerminalInput& input,
                     SignalNotes& notes);

    // The key line stands on `row` while shown (0: none).
    void set_key_line(int row, bool shown);
    int key_line() const { return key_line_; }
    // A run drawn on the key line, as it reached the terminal: kept to draw
    // the line again after a stop.
    void keep_key_line_run(CellPosition at, std::string_view drawn, int cells);
    // The bytes that give the whole display back at a normal end: all of it,
    // even what seems unchanged. The key line is gone after them.
    std::string bytes_to_end();

    // Notes what a signal would write now.
    void note();
    void written() override { note(); }

private:
    std::string bytes_for_a_signal() const;
    std::string bytes_for_a_continue() const;
    void clear_key_line(std::string& out) const;
    void cursor_as_found(std::string& out) const;

    const TerminalWriter& writer_;
    const TerminalStartProbe& probe_;
    const TerminalInput& input_;
    SignalNotes& notes_;
    int key_line_ = 0;  // 0: none
    // How the key line was drawn, to draw it again after a stop, and the
    // column behind its last run.
    std::string key_line_drawing_;
    int key_line_next_ = 0;
    std::string noted_hand_back_;
    std::string noted_take_back_;
};

}  // namespace zarvell::platform::terminal
