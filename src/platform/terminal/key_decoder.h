#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "platform/keyboard.h"
#include "platform/terminal/encoding.h"

namespace zarvell::platform::terminal {

// Turns the bytes a terminal sends for its keys (xterm, VT220, rxvt, the Linux
// console, tmux and screen; typed UTF-8 or ISO-8859-1) into keys as a PC keyboard reports
// them: a character of code page 437, or code 0 with the key's scan code.
// It only decodes: the caller reads the bytes, and tells it when the wait for
// the rest of a begun sequence ran out (that is how a lone Esc is told from
// the start of a sequence).
class KeyDecoder {
public:
    // erase: the terminal's erase character (its Backspace key), which is
    // taken as Backspace (8); 0 when the terminal has none.
    explicit KeyDecoder(std::uint8_t erase = 127) : erase_(erase) {}

    // encoding: whether bytes above ASCII are UTF-8 or ISO-8859-1, one typed
    // character each.
    void feed(std::uint8_t byte, Encoding encoding);
    // Nothing more came in time: what is held is complete as it stands.
    void timeout();
    // A sequence has begun and waits for more bytes.
    bool incomplete() const { return state_ != State::ground; }
    bool has_key() const { return !keys_.empty(); }
    Key take_key();
    // Forgets held bytes and decoded keys.
    void reset();

private:
    enum class State : std::uint8_t { ground, escape, csi, linux_function, ss3, utf8 };

    void ground(std::uint8_t byte, Encoding encoding);
    void escape(std::uint8_t byte, Encoding encoding);
    void sequence(std::uint8_t byte, Encoding encoding);
    void utf8(std::uint8_t byte, Encoding encoding);
    void finish_sequence();
    void abandon(std::uint8_t byte, Encoding encoding);
    void push(Key key);

    std::uint8_t erase_;
    State state_ = State::ground;
    std::string held_;  // the sequence after ESC
    char32_t code_point_ = 0;
    char32_t least_ = 0;  // the smallest code point of this length
    int continuation_left_ = 0;
    std::deque<Key> keys_;
};

}  // namespace zarvell::platform::terminal
