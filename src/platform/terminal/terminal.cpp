/*
 * Joins one input, display and keyboard over a single device, the latter two sharing the input's
 * kept bytes, and replaces absent notes with an object that ignores them.
 */
#include "platform/terminal/terminal.h"

namespace zarvell::platform::terminal {

namespace {

// For a device that never writes by itself: nothing to note, never resumed.
class NoSignalNotes : public SignalNotes {
public:
    void note_cursor(bool, int) override {}
    void note_hand_back(std::string_view) override {}
    void note_take_back(std::string_view, TerminalSize) override {}
    // A constant count never differs from the one the display stored, so no screen change is
    // reported.
    int resumes() override { return 0; }
    int resizes() override { return 0; }
    void note_answers_outstanding(int) override {}
};

SignalNotes& notes_or_none(SignalNotes* notes) {
    // Static, since the display keeps a reference to it; without state, it can serve several
    // terminals.
    static NoSignalNotes none;
    return notes != nullptr ? *notes : none;
}

}  // namespace

Terminal::Terminal(TerminalTransport& device, std::uint8_t erase, SignalNotes* notes)
    : input_(device), display_(device, input_, notes_or_none(notes)), keyboard_(device, input_, erase, display_) {}

}  // namespace zarvell::platform::terminal
