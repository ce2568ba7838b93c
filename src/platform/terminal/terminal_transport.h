#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/reason.h"

namespace zarvell::platform::terminal {

enum class InputWait : std::uint8_t {
    bytes,        // bytes were added
    timeout,      // nothing came in time
    interrupted,  // a break came first
    closed,       // the terminal is gone (end of input, hang-up)
};

// The screen's size as the device reports it; 0 where it reports none.
struct TerminalSize {
    int columns = 0;
    int rows = 0;
};

// The device a terminal is reached through: a tty, a terminal in a web page,
// a console in VT mode. It only moves bytes and tells what it knows of the
// device; all the meaning of the bytes lives in this folder, so that each
// platform supplies a transport and nothing more.
class TerminalTransport {
public:
    virtual ~TerminalTransport() = default;

    // Hands all the bytes to the terminal, as far as it takes them: a
    // terminal that is slow or takes nothing loses them, and the game goes on.
    virtual void write(std::string_view bytes) = 0;
    // A device fault that kept written bytes from the terminal (its other end
    // is gone), told once; a device that has one takes nothing more.
    virtual Reason take_fault() { return Reason::ok; }
    // Waits up to timeout_ms (-1: for ever) for input and appends what came.
    // wake_on_break: a requested break ends the wait too.
    virtual InputWait read(std::string& into, int timeout_ms, bool wake_on_break) = 0;
    // Drops the input the device holds that was not read yet.
    virtual void discard_input() = 0;
    // True once after a break was requested from outside (Ctrl-C as a
    // signal, or the page's own break).
    virtual bool take_break_request() = 0;
    // A clock that only goes forward, in milliseconds, for a wait that spans
    // several reads: the device's own, so that a test can set the time.
    virtual std::int64_t milliseconds_now() = 0;

    // Can the terminal be asked, its answers read back?
    virtual bool can_ask() = 0;
    // While on, the terminal's answers are neither echoed nor held back for
    // a line end (a tty outside raw mode does both).
    virtual void set_answer_mode(bool on) = 0;
    virtual TerminalSize size() = 0;
};

}  // namespace zarvell::platform::terminal
