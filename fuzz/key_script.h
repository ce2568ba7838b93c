#pragma once
#include <cstddef>
#include <cstdint>

#include "fakes/fake_io.h"

namespace zarvell::fuzz {

// Keys for the fake keyboard from pairs of bytes: the kind of key, then its
// value. Kinds 0-3: a character typed; 4-5: a character typed ahead (as from
// a paste); 6: a key without a character, by its scan code (typed ahead when
// bit 3 is set); 7: by the value, a break from outside, a hang-up, or Enter.
inline void script_keys(fakes::FakeKeyboard& keyboard, const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const std::uint8_t kind = data[i] % 8;
        const std::uint8_t value = data[i + 1];
        if (kind < 4) keyboard.press({value, 0}, false);
        else if (kind < 6) keyboard.press({value, 0}, true);
        else if (kind == 6) keyboard.press({0, value}, (data[i] & 8) != 0);
        else if (value % 4 == 0) keyboard.break_from_outside();
        else if (value % 4 == 1) keyboard.hang_up();
        else keyboard.press({13, 0}, (value & 4) != 0);  // Enter, to end lines often enough
    }
}

}  // namespace zarvell::fuzz
