#pragma once
#include "platform/terminal/encoding.h"

namespace zarvell::platform::terminal {

// What the keyboard needs of the display on the same terminal, and no more.
class DisplayForKeys {
public:
    virtual ~DisplayForKeys() = default;
    // Whether the screen changed under the program: that ends a wait for a
    // key, as a break does.
    virtual bool screen_changed() = 0;
    // The encoding the keys come in. Keys are about to be decoded: where it
    // is still to be found out, it is now, by asking the terminal.
    virtual Encoding encoding_for_keys() = 0;
};

}  // namespace zarvell::platform::terminal
