#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/keyboard.h"

namespace zarvell::platform {

// The keys of a PC keyboard that type no character.
enum class PcKey : std::uint8_t {
    up, down, right, left, home, end, page_up, page_down, insert, del,
    center,  // the keypad's 5 without Num Lock
    back_tab,  // Shift-Tab
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
};

// Which modifiers are held with a key.
struct PcModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

namespace pc_keys_detail {

struct Scans {
    std::uint8_t plain, shift, ctrl, alt;
};

// In the order of PcKey.
inline constexpr std::array<Scans, 24> SCANS = {{
    {0x48, 0x48, 0x8D, 0x98},  // up
    {0x50, 0x50, 0x91, 0xA0},  // down
    {0x4D, 0x4D, 0x74, 0x9D},  // right
    {0x4B, 0x4B, 0x73, 0x9B},  // left
    {0x47, 0x47, 0x77, 0x97},  // home
    {0x4F, 0x4F, 0x75, 0x9F},  // end
    {0x49, 0x49, 0x84, 0x99},  // page up
    {0x51, 0x51, 0x76, 0xA1},  // page down
    {0x52, 0x52, 0x92, 0xA2},  // insert
    {0x53, 0x53, 0x93, 0xA3},  // delete
    {0x4C, 0x4C, 0x8F, 0x4C},  // the keypad's centre
    {0x0F, 0x0F, 0x94, 0xA5},  // Shift-Tab
    {0x3B, 0x54, 0x5E, 0x68}, {0x3C, 0x55, 0x5F, 0x69}, {0x3D, 0x56, 0x60, 0x6A},  // F1..F3
    {0x3E, 0x57, 0x61, 0x6B}, {0x3F, 0x58, 0x62, 0x6C}, {0x40, 0x59, 0x63, 0x6D},  // F4..F6
    {0x41, 0x5A, 0x64, 0x6E}, {0x42, 0x5B, 0x65, 0x6F}, {0x43, 0x5C, 0x66, 0x70},  // F7..F9
    {0x44, 0x5D, 0x67, 0x71}, {0x85, 0x87, 0x89, 0x8B}, {0x86, 0x88, 0x8A, 0x8C},  // F10..F12
}};

}  // namespace pc_keys_detail

// The key as the PC reports it: code 0 and the key's scan code with the
// modifiers held. The PC reports the strongest modifier only: Alt, then
// Ctrl, then Shift.
constexpr Key pc_key(PcKey key, PcModifiers held = {}) {
    const pc_keys_detail::Scans& s = pc_keys_detail::SCANS[static_cast<std::size_t>(key)];
    if (held.alt) return {0, s.alt};
    if (held.ctrl) return {0, s.ctrl};
    if (held.shift) return {0, s.shift};
    return {0, s.plain};
}

}  // namespace zarvell::platform
