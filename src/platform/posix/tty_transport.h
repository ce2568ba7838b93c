#pragma once
#include <termios.h>

#include <cstdint>
#include <string>

#include "platform/terminal/signal_notes.h"
#include "platform/terminal/terminal_transport.h"

namespace zarvell::platform::posix {

// A terminal reached through file descriptors: poll, read and write, with
// termios for its modes and the break's wake pipe to end a wait. Its signal
// handlers write to the terminal by themselves, from what they are noted.
class TtyTransport : public terminal::TerminalTransport, public terminal::SignalNotes {
public:
    // input_fd: where keys and answers come from; output_fd: where the screen
    // is written. Either may be -1: no such side.
    TtyTransport(int input_fd, int output_fd);

    void write(std::string_view bytes) override;
    Reason take_fault() override;
    terminal::InputWait read(std::string& into, int timeout_ms, bool wake_on_break) override;
    void discard_input() override;
    bool take_break_request() override;
    std::int64_t milliseconds_now() override;
    bool can_ask() override;
    void set_answer_mode(bool on) override;
    terminal::TerminalSize size() override;
    void note_cursor(bool hidden, int shape) override;
    void note_hand_back(std::string_view bytes) override;
    void note_take_back(std::string_view bytes, terminal::TerminalSize made_for) override;
    int resumes() override;
    int resizes() override;
    void note_answers_outstanding(int count) override;

    // The terminal's erase character as it was before the program started.
    std::uint8_t erase_character() const { return erase_; }
    int input_fd() const { return input_fd_; }
    // Bytes typed before the terminal was taken, read ahead of the device's.
    void keep_typed_ahead(std::string bytes) { typed_ahead_ += bytes; }

private:
    int input_fd_;
    int output_fd_;
    std::uint8_t erase_ = 127;
    termios answer_saved_{};
    bool answer_changed_ = false;
    std::string typed_ahead_;
    Reason fault_ = Reason::ok;
    bool broken_ = false;  // a fault was met: nothing more is written
};

}  // namespace zarvell::platform::posix
