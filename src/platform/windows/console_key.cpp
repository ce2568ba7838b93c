#include "platform/windows/console_key.h"

#include <string_view>

#include "platform/code_page_437.h"
#include "platform/pc_keys.h"

namespace zarvell::platform::windows {

namespace {

// The keys without a character, by their virtual-key codes.
struct ExtendedKey {
    std::uint16_t virtual_key;
    PcKey key;
};

constexpr ExtendedKey EXTENDED_KEYS[] = {
    {vk::UP, PcKey::up}, {vk::DOWN, PcKey::down}, {vk::RIGHT, PcKey::right}, {vk::LEFT, PcKey::left},
    {vk::HOME, PcKey::home}, {vk::END, PcKey::end}, {vk::PRIOR, PcKey::page_up}, {vk::NEXT, PcKey::page_down},
    {vk::INSERT, PcKey::insert}, {vk::DELETE_KEY, PcKey::del},
    {vk::F1 + 0, PcKey::f1}, {vk::F1 + 1, PcKey::f2}, {vk::F1 + 2, PcKey::f3}, {vk::F1 + 3, PcKey::f4},
    {vk::F1 + 4, PcKey::f5}, {vk::F1 + 5, PcKey::f6}, {vk::F1 + 6, PcKey::f7}, {vk::F1 + 7, PcKey::f8},
    {vk::F1 + 8, PcKey::f9}, {vk::F1 + 9, PcKey::f10}, {vk::F1 + 10, PcKey::f11}, {vk::F1 + 11, PcKey::f12},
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

Key alt_character(char16_t unit) {
    const char16_t lower = unit >= 'A' && unit <= 'Z' ? static_cast<char16_t>(unit - 'A' + 'a') : unit;
    for (const KeyRow& row : ALT_ROWS) {
        for (std::size_t i = 0; i < row.keys.size(); ++i)
            if (static_cast<char16_t>(row.keys[i]) == lower) return {0, static_cast<std::uint8_t>(row.first_scan + i)};
    }
    return UNKNOWN_KEY;
}

constexpr char16_t ESC = 0x1B;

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
        const std::uint32_t m = event.modifiers;
        const PcModifiers held{(m & modifier::SHIFT) != 0, ctrl_held(m), alt_held(m)};
        for (const ExtendedKey& e : EXTENDED_KEYS)
            if (e.virtual_key == event.virtual_key) return pc_key(e.key, held);
    }
    if (unit != 0) {
        if (!composed && alt_held(event.modifiers)) return alt_character(unit);
        return character(unit);
    }
    // Wine's terminal console sends Esc without its character.
    if (event.virtual_key == vk::ESCAPE) return character(ESC);
    for (const std::uint16_t silent : SILENT_KEYS)
        if (silent == event.virtual_key) return std::nullopt;
    return UNKNOWN_KEY;
}

}  // namespace zarvell::platform::windows
