#pragma once
#include <cstdint>

namespace zarvell::platform {

// A key as a PC keyboard reports it: a character code, or code 0 with the
// scan code of a key without a character. Ctrl-Break is code 0, scan 0.
struct Key {
    std::uint8_t code = 0;
    std::uint8_t scan = 0;
    friend bool operator==(const Key&, const Key&) = default;
};

// A key no PC keyboard has: what an unknown sequence or a character outside
// the code page becomes, so that it counts as one key (the editor rings the
// bell for it) and never as a burst of typed characters.
inline constexpr Key UNKNOWN_KEY{0, 0xFF};

enum class KeyStatus : std::uint8_t {
    key,      // a key was read
    brk,      // a break arrived from outside (a signal): act as Ctrl-Break
    gone,     // the keyboard is gone (hang-up): no key will ever come
    // The screen changed while the key was awaited (the display tells how):
    // no key yet.
    screen_changed,
};

struct KeyRead {
    KeyStatus status = KeyStatus::key;
    Key key{};
};

class Keyboard {
public:
    virtual ~Keyboard() = default;
    virtual bool key_waiting() = 0;
    // Waits for one key.
    virtual KeyRead read_key() = 0;
    // Discards every key typed so far.
    virtual void flush_keys() = 0;
};

}  // namespace zarvell::platform
