#pragma once
#include <cstdint>
#include <optional>

#include "platform/keyboard.h"

namespace zarvell::platform::windows {

// A console key event as ReadConsoleInputW gives it, in plain types, so that
// its translation needs no Windows header and is tested anywhere.
struct ConsoleKeyEvent {
    bool down = true;
    std::uint16_t virtual_key = 0;
    std::uint16_t scan = 0;       // the keyboard's own scan code
    char16_t unit = 0;            // the UTF-16 unit the key types; 0: none
    std::uint32_t modifiers = 0;  // the console's control key state
};

// The control key state bits of a console key event.
namespace modifier {
inline constexpr std::uint32_t RIGHT_ALT = 0x0001;
inline constexpr std::uint32_t LEFT_ALT = 0x0002;
inline constexpr std::uint32_t RIGHT_CTRL = 0x0004;
inline constexpr std::uint32_t LEFT_CTRL = 0x0008;
inline constexpr std::uint32_t SHIFT = 0x0010;
}  // namespace modifier

// Virtual-key codes the translation looks at.
namespace vk {
inline constexpr std::uint16_t CANCEL = 0x03;  // Ctrl-Break
inline constexpr std::uint16_t SHIFT = 0x10;
inline constexpr std::uint16_t CONTROL = 0x11;
inline constexpr std::uint16_t MENU = 0x12;    // Alt
inline constexpr std::uint16_t PAUSE = 0x13;
inline constexpr std::uint16_t CAPITAL = 0x14;
inline constexpr std::uint16_t ESCAPE = 0x1B;
inline constexpr std::uint16_t PRIOR = 0x21;   // PgUp
inline constexpr std::uint16_t NEXT = 0x22;    // PgDn
inline constexpr std::uint16_t END = 0x23;
inline constexpr std::uint16_t HOME = 0x24;
inline constexpr std::uint16_t LEFT = 0x25;
inline constexpr std::uint16_t UP = 0x26;
inline constexpr std::uint16_t RIGHT = 0x27;
inline constexpr std::uint16_t DOWN = 0x28;
inline constexpr std::uint16_t INSERT = 0x2D;
inline constexpr std::uint16_t DELETE_KEY = 0x2E;
inline constexpr std::uint16_t LWIN = 0x5B;
inline constexpr std::uint16_t RWIN = 0x5C;
inline constexpr std::uint16_t F1 = 0x70;
inline constexpr std::uint16_t F12 = 0x7B;
inline constexpr std::uint16_t NUMLOCK = 0x90;
inline constexpr std::uint16_t SCROLL = 0x91;
}  // namespace vk

// What one console key event is to the program: a key as a PC keyboard
// reports it (a code page 437 character, or code 0 with the scan code of a
// key without a character), or nothing (a release, a modifier by itself).
// `pending_high` carries the first half of a surrogate pair between calls.
std::optional<Key> key_of_event(const ConsoleKeyEvent& event, char16_t& pending_high);

}  // namespace zarvell::platform::windows
