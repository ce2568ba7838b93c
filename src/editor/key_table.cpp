#include "editor/key_table.h"

namespace zarvell {

namespace {

enum class KeyKind : std::uint8_t { character, extended };

struct KeyRow {
    KeyKind kind;
    std::uint8_t first;  // character code or scan code; a range first..last
    std::uint8_t last;
    KeyAction action;
    bool ends_insert;
};

constexpr KeyKind CH = KeyKind::character;
constexpr KeyKind EX = KeyKind::extended;
constexpr bool OFF = true;
constexpr bool KEPT = false;

// Every key with a meaning of its own. Characters 0 to 31 all have a row;
// characters not listed are typed, extended keys not listed sound the bell.
constexpr KeyRow KEY_TABLE[] = {
    {CH, 13, 13, KeyAction::enter, OFF},
    {EX, 0x4B, 0x4B, KeyAction::left, OFF},           // Left
    {CH, 29, 29, KeyAction::left, OFF},               // Ctrl-]
    {EX, 0x4D, 0x4D, KeyAction::right, OFF},          // Right
    {CH, 28, 28, KeyAction::right, OFF},              // Ctrl-backslash
    {EX, 0x47, 0x47, KeyAction::home, OFF},           // Home
    {CH, 11, 11, KeyAction::home, OFF},               // Ctrl-K
    {EX, 0x4F, 0x4F, KeyAction::end, OFF},            // End
    {CH, 14, 14, KeyAction::end, OFF},                // Ctrl-N
    {EX, 0x73, 0x73, KeyAction::word_left, OFF},      // Ctrl-Left
    {CH, 2, 2, KeyAction::word_left, OFF},            // Ctrl-B
    {EX, 0x74, 0x74, KeyAction::word_right, OFF},     // Ctrl-Right
    {CH, 6, 6, KeyAction::word_right, OFF},           // Ctrl-F
    {EX, 0x75, 0x75, KeyAction::delete_to_end, OFF},  // Ctrl-End
    {CH, 5, 5, KeyAction::delete_to_end, OFF},        // Ctrl-E
    {CH, 27, 27, KeyAction::erase_line, OFF},         // Esc
    {CH, 21, 21, KeyAction::erase_line, OFF},         // Ctrl-U
    {CH, 10, 10, KeyAction::nothing, OFF},            // line feed
    {CH, 3, 3, KeyAction::brk, OFF},                  // Ctrl-C
    {EX, 0x00, 0x00, KeyAction::brk, OFF},            // Ctrl-Break
    {CH, 8, 8, KeyAction::backspace, KEPT},
    {EX, 0x53, 0x53, KeyAction::delete_char, KEPT},   // Del
    {CH, 127, 127, KeyAction::delete_char, KEPT},
    {CH, 9, 9, KeyAction::tab, KEPT},
    {EX, 0x52, 0x52, KeyAction::switch_insert, KEPT},  // Ins
    {CH, 18, 18, KeyAction::switch_insert, KEPT},      // Ctrl-R
    {CH, 20, 20, KeyAction::switch_key_line, KEPT},    // Ctrl-T
    {EX, 0x3B, 0x44, KeyAction::function_key, KEPT},   // F1 to F10
    {EX, 0x85, 0x86, KeyAction::function_key, KEPT},   // F11, F12
    {CH, 0, 0, KeyAction::bell, KEPT},
    {CH, 7, 7, KeyAction::bell, KEPT},                 // Ctrl-G
    {CH, 12, 12, KeyAction::bell, KEPT},               // Ctrl-L
    {CH, 30, 31, KeyAction::bell, KEPT},
    {CH, 1, 1, KeyAction::type, KEPT},                 // Ctrl-A
    {CH, 4, 4, KeyAction::type, KEPT},                 // Ctrl-D
    {CH, 15, 17, KeyAction::type, KEPT},               // Ctrl-O, Ctrl-P, Ctrl-Q
    {CH, 19, 19, KeyAction::type, KEPT},               // Ctrl-S
    {CH, 22, 26, KeyAction::type, KEPT},               // Ctrl-V to Ctrl-Z
};

constexpr KeyMeaning TYPED{KeyAction::type, KEPT};
constexpr KeyMeaning BELL{KeyAction::bell, KEPT};

KeyMeaning look_up(KeyKind kind, std::uint8_t value, KeyMeaning otherwise) {
    for (const KeyRow& row : KEY_TABLE) {
        if (row.kind == kind && row.first <= value && value <= row.last) return {row.action, row.ends_insert};
    }
    return otherwise;
}

}  // namespace

KeyMeaning meaning_of_key(platform::Key key) {
    if (key.code != 0) return meaning_of_character(key.code);
    return look_up(KeyKind::extended, key.scan, BELL);
}

KeyMeaning meaning_of_character(std::uint8_t code) { return look_up(KeyKind::character, code, TYPED); }

}  // namespace zarvell
