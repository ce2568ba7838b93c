#include "platform/windows/console_key.h"

#include <array>
#include <string_view>

#include "platform/terminal/code_page_437.h"
#include "platform/terminal/key_decoder.h"

namespace zarvell::platform::windows {

namespace {

using terminal::cp437_of_unicode;
using terminal::UNKNOWN_KEY;

// The PC scan codes of a key without a character, alone and with each
// modifier. As on the PC, the strongest modifier counts: Alt, then Ctrl,
// then Shift.
struct Scans {
    std::uint16_t virtual_key;
    std::uint8_t plain, shift, ctrl, alt;
};

constexpr Scans EXTENDED_KEYS[] = {
    {vk::UP, 0x48, 0x48, 0x8D, 0x98},     {vk::DOWN, 0x50, 0x50, 0x91, 0xA0},
    {vk::RIGHT, 0x4D, 0x4D, 0x74, 0x9D},  {vk::LEFT, 0x4B, 0x4B, 0x73, 0x9B},
    {vk::HOME, 0x47, 0x47, 0x77, 0x97},   {vk::END, 0x4F, 0x4F, 0x75, 0x9F},
    {vk::PRIOR, 0x49, 0x49, 0x84, 0x99},  {vk::NEXT, 0x51, 0x51, 0x76, 0xA1},
    {vk::INSERT, 0x52, 0x52, 0x92, 0xA2}, {vk::DELETE_KEY, 0x53, 0x53, 0x93, 0xA3},
    {vk::F1 + 0, 0x3B, 0x54, 0x5E, 0x68}, {vk::F1 + 1, 0x3C, 0x55, 0x5F, 0x69},
    {vk::F1 + 2, 0x3D, 0x56, 0x60, 0x6A}, {vk::F1 + 3, 0x3E, 0x57, 0x61, 0x6B},
    {vk::F1 + 4, 0x3F, 0x58, 0x62, 0x6C}, {vk::F1 + 5, 0x40, 0x59, 0x63, 0x6D},
    {vk::F1 + 6, 0x41, 0x5A, 0x64, 0x6E}, {vk::F1 + 7, 0x42, 0x5B, 0x65, 0x6F},
    {vk::F1 + 8, 0x43, 0x5C, 0x66, 0x70}, {vk::F1 + 9, 0x44, 0x5D, 0x67, 0x71},
    {vk::F1 + 10, 0x85, 0x87, 0x89, 0x8B}, {vk::F1 + 11, 0x86, 0x88, 0x8A, 0x8C},
};

// Keys that are no key to the program by themselves. Ctrl-Break comes as the
// console's break event, not as a key.
constexpr std::uint16_t SILENT_KEYS[] = {
    vk::SHIFT, vk::CONTROL, vk::MENU, vk::CAPITAL, vk::NUMLOCK, vk::SCROLL, vk::LWIN, vk::RWIN, vk::CANCEL,
};

// Alt with a letter or digit: the PC reports code 0 and the scan code of the
// key's place on the keyboard.
struct KeyRow {
    std::string_view keys;
    std::uint8_t first_scan;
};
constexpr KeyRow ALT_ROWS[] = {
    {"qwertyuiop", 0x10}, {"asdfghjkl", 0x1E}, {"zxcvbnm", 0x2C}, {"1234567890-=", 0x78},
};

bool alt_held(std::uint32_t m) {
    // AltGr arrives as right Alt with left Ctrl: it types characters.
    const bool altgr = (m & modifier::RIGHT_ALT) != 0 && (m & modifier::LEFT_CTRL) != 0;
    return (m & (modifier::LEFT_ALT | modifier::RIGHT_ALT)) != 0 && !altgr;
}

bool ctrl_held(std::uint32_t m) { return (m & (modifier::LEFT_CTRL | modifier::RIGHT_CTRL)) != 0; }

Key extended(const Scans& s, std::uint32_t m) {
    if (alt_held(m)) return {0, s.alt};
    if (ctrl_held(m)) return {0, s.ctrl};
    if ((m & modifier::SHIFT) != 0) return {0, s.shift};
    return {0, s.plain};
}

Key alt_character(char16_t unit) {
    const char16_t lower = unit >= 'A' && unit <= 'Z' ? static_cast<char16_t>(unit - 'A' + 'a') : unit;
    for (const KeyRow& row : ALT_ROWS) {
        for (std::size_t i = 0; i < row.keys.size(); ++i)
            if (static_cast<char16_t>(row.keys[i]) == lower) return {0, static_cast<std::uint8_t>(row.first_scan + i)};
    }
    return UNKNOWN_KEY;
}

// Never code 0: a key event types no NUL (its character 0 means none).
Key character(char16_t unit) {
    const std::optional<std::uint8_t> code = cp437_of_unicode(unit);
    return code ? Key{*code, 0} : UNKNOWN_KEY;
}

}  // namespace

std::optional<Key> key_of_event(const ConsoleKeyEvent& event, char16_t& pending_high) {
    // A character composed with Alt and the keypad arrives as Alt's release.
    const bool composed = !event.down && event.virtual_key == vk::MENU && event.unit != 0;
    if (!event.down && !composed) return std::nullopt;
    const char16_t unit = event.unit;
    if (unit >= 0xD800 && unit < 0xDC00) {
        pending_high = unit;
        return std::nullopt;
    }
    if (unit >= 0xDC00 && unit < 0xE000) {
        // No character beyond the first plane is in the code page: the pair
        // is one key the editor does not know.
        pending_high = 0;
        return UNKNOWN_KEY;
    }
    pending_high = 0;
    if (!composed) {
        for (const Scans& s : EXTENDED_KEYS)
            if (s.virtual_key == event.virtual_key) return extended(s, event.modifiers);
    }
    if (unit != 0) {
        if (!composed && alt_held(event.modifiers)) return alt_character(unit);
        return character(unit);
    }
    for (const std::uint16_t silent : SILENT_KEYS)
        if (silent == event.virtual_key) return std::nullopt;
    return UNKNOWN_KEY;
}

}  // namespace zarvell::platform::windows
