#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/display.h"
#include "platform/terminal/terminal_transport.h"

namespace zarvell::platform::terminal {

// The bytes that come from the terminal, shared by the display, which reads
// the terminal's answers to its questions, and the keyboard, which reads keys.
// Keys typed before an answer arrives stay here for the keyboard; an answer
// that arrives after the display gave up waiting is dropped here, so it never
// reaches the keyboard as a key, and so is the rest of one that had begun to
// arrive by then.
class TerminalInput {
public:
    explicit TerminalInput(TerminalTransport& device) : device_(device) {}

    // Waits up to timeout_ms (-1: for ever) for bytes and keeps what came.
    // wake_on_break: a requested break ends the wait too.
    InputWait fill(int timeout_ms, bool wake_on_break);

    // Whether there are keys to take: a begun answer is none.
    bool empty() const { return keys_end() == 0; }
    std::uint8_t take();
    // Drops what was typed: the terminal's queue and what is kept here.
    void discard();

    // The position was asked: from now until its answer comes, it is
    // outstanding.
    void expect_position_report() { awaiting_ = true; }
    // Waits up to timeout_ms for a cursor position report (ESC [ row ; col R)
    // and takes it out of the kept bytes.
    std::optional<CellPosition> await_position_report(int timeout_ms);
    // The position reports asked for that have not come yet, the one waited
    // for among them: answers the terminal may still send.
    int answers_outstanding() const { return unanswered_ + (awaiting_ ? 1 : 0); }

    // The cursor's shape was asked (DECRQSS) just before a position report.
    // Terminals answer in order, so its answer comes before that report or
    // not at all; it is taken out of the kept bytes, even when it comes late.
    void expect_shape_report() { shape_expected_ = true; }
    // The DECSCUSR number the terminal answered; none when it did not, or
    // answered that it cannot tell.
    std::optional<int> shape_report() const { return shape_; }

    // The kind of terminal was asked (DA2) just before a position report,
    // and is likewise taken out of the kept bytes whenever it comes.
    void expect_kind_report() { kind_expected_ = true; }
    // The terminal's kind as it answered (Pp); none when it did not.
    std::optional<int> kind_report() const { return kind_; }

private:
    InputWait read_more(int timeout_ms, bool wake_on_break);
    std::size_t keys_end() const;
    std::optional<CellPosition> take_position_report();
    void take_answers();
    void take_shape_report();
    void take_kind_report();

    TerminalTransport& device_;
    std::string bytes_;
    int unanswered_ = 0;  // reports given up on, which may still come
    bool awaiting_ = false;  // a report is asked and waited for
    // The bytes before this were given up on as a begun answer: keys.
    std::size_t released_ = 0;
    bool shape_expected_ = false;
    std::optional<int> shape_;
    bool kind_expected_ = false;
    std::optional<int> kind_;
};

}  // namespace zarvell::platform::terminal
