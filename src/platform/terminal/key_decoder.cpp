#include "platform/terminal/key_decoder.h"

#include <array>
#include <optional>
#include <string_view>

#include "platform/terminal/code_page_437.h"

namespace zarvell::platform::terminal {

namespace {

constexpr std::uint8_t ESC = 27;
constexpr std::uint8_t BACKSPACE = 8;
constexpr std::size_t LONGEST_SEQUENCE = 32;

// Modifier bits as xterm counts them: its parameter is the bits plus one.
constexpr std::uint8_t SHIFT = 1;
constexpr std::uint8_t ALT = 2;
constexpr std::uint8_t CTRL = 4;
constexpr std::uint8_t META = 8;

// The keys without a character, and their PC scan codes alone and with each
// modifier. The PC reports the strongest modifier only: Alt, then Ctrl, then
// Shift.
enum class Id : std::uint8_t {
    up, down, right, left, home, end, page_up, page_down, insert, del, center, back_tab,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
    character,  // a sequence that stands for a character (the keypad's keys)
};

struct Scans {
    std::uint8_t plain, shift, ctrl, alt;
};

constexpr std::array<Scans, 24> scans = {{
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
    {0x4C, 0x4C, 0x8F, 0x4C},  // the keypad's centre (5)
    {0x0F, 0x0F, 0x94, 0xA5},  // Shift-Tab
    {0x3B, 0x54, 0x5E, 0x68}, {0x3C, 0x55, 0x5F, 0x69}, {0x3D, 0x56, 0x60, 0x6A},  // F1..F3
    {0x3E, 0x57, 0x61, 0x6B}, {0x3F, 0x58, 0x62, 0x6C}, {0x40, 0x59, 0x63, 0x6D},  // F4..F6
    {0x41, 0x5A, 0x64, 0x6E}, {0x42, 0x5B, 0x65, 0x6F}, {0x43, 0x5C, 0x66, 0x70},  // F7..F9
    {0x44, 0x5D, 0x67, 0x71}, {0x85, 0x87, 0x89, 0x8B}, {0x86, 0x88, 0x8A, 0x8C},  // F10..F12
}};

struct Sequence {
    std::string_view text;  // what follows ESC
    Id id;
    std::uint8_t mods = 0;       // modifiers the sequence itself stands for
    std::uint8_t character = 0;  // for Id::character
};

// The sequences of the keys, in their plain forms. xterm's modifier parameter
// (CSI 1;5D, CSI 3;5~, SS3 5P) and rxvt's modifier finals (CSI 3^, CSI 3$,
// CSI 3@) are taken off before the lookup and added as modifiers.
constexpr Sequence sequences[] = {
    // xterm, VT100 with normal and application cursor keys, tmux, screen
    {"[A", Id::up}, {"[B", Id::down}, {"[C", Id::right}, {"[D", Id::left},
    {"[H", Id::home}, {"[F", Id::end}, {"[E", Id::center}, {"[G", Id::center}, {"[Z", Id::back_tab},
    {"OA", Id::up}, {"OB", Id::down}, {"OC", Id::right}, {"OD", Id::left},
    {"OH", Id::home}, {"OF", Id::end}, {"OE", Id::center},
    {"OP", Id::f1}, {"OQ", Id::f2}, {"OR", Id::f3}, {"OS", Id::f4},
    {"[P", Id::f1}, {"[Q", Id::f2}, {"[R", Id::f3}, {"[S", Id::f4},
    // VT220, rxvt, the Linux console, tmux, screen
    {"[1~", Id::home}, {"[2~", Id::insert}, {"[3~", Id::del}, {"[4~", Id::end},
    {"[5~", Id::page_up}, {"[6~", Id::page_down}, {"[7~", Id::home}, {"[8~", Id::end},
    {"[11~", Id::f1}, {"[12~", Id::f2}, {"[13~", Id::f3}, {"[14~", Id::f4}, {"[15~", Id::f5},
    {"[17~", Id::f6}, {"[18~", Id::f7}, {"[19~", Id::f8}, {"[20~", Id::f9}, {"[21~", Id::f10},
    {"[23~", Id::f11}, {"[24~", Id::f12},
    // rxvt: Shift-F3..Shift-F10, the cursor keys with Shift and with Ctrl
    {"[25~", Id::f3, SHIFT}, {"[26~", Id::f4, SHIFT}, {"[28~", Id::f5, SHIFT}, {"[29~", Id::f6, SHIFT},
    {"[31~", Id::f7, SHIFT}, {"[32~", Id::f8, SHIFT}, {"[33~", Id::f9, SHIFT}, {"[34~", Id::f10, SHIFT},
    {"[a", Id::up, SHIFT}, {"[b", Id::down, SHIFT}, {"[c", Id::right, SHIFT}, {"[d", Id::left, SHIFT},
    {"Oa", Id::up, CTRL}, {"Ob", Id::down, CTRL}, {"Oc", Id::right, CTRL}, {"Od", Id::left, CTRL},
    // the Linux console's F1..F5
    {"[[A", Id::f1}, {"[[B", Id::f2}, {"[[C", Id::f3}, {"[[D", Id::f4}, {"[[E", Id::f5},
    // the keypad in application mode: its characters, Enter among them
    {"OM", Id::character, 0, 13}, {"OI", Id::character, 0, 9}, {"OX", Id::character, 0, '='},
    {"Oj", Id::character, 0, '*'}, {"Ok", Id::character, 0, '+'}, {"Ol", Id::character, 0, ','},
    {"Om", Id::character, 0, '-'}, {"On", Id::character, 0, '.'}, {"Oo", Id::character, 0, '/'},
    {"Op", Id::character, 0, '0'}, {"Oq", Id::character, 0, '1'}, {"Or", Id::character, 0, '2'},
    {"Os", Id::character, 0, '3'}, {"Ot", Id::character, 0, '4'}, {"Ou", Id::character, 0, '5'},
    {"Ov", Id::character, 0, '6'}, {"Ow", Id::character, 0, '7'}, {"Ox", Id::character, 0, '8'},
    {"Oy", Id::character, 0, '9'},
};

// rxvt marks the modifiers of its CSI n ~ keys by the final instead.
struct ModifierFinal {
    char final;
    std::uint8_t mods;
};
constexpr ModifierFinal modifier_finals[] = {{'^', CTRL}, {'$', SHIFT}, {'@', CTRL | SHIFT}};

const Sequence* find_sequence(std::string_view text) {
    for (const Sequence& s : sequences) {
        if (s.text == text) return &s;
    }
    return nullptr;
}

bool all_digits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// xterm's modifier parameter as bits; none when it is not a number.
std::optional<std::uint8_t> modifier_bits(std::string_view parameter) {
    if (!all_digits(parameter) || parameter.size() > 2) return std::nullopt;
    const int m = std::stoi(std::string(parameter));
    if (m < 1 || m > 16) return std::nullopt;
    return static_cast<std::uint8_t>(m - 1);
}

Key key_of(const Sequence& s, std::uint8_t mods) {
    if (s.id == Id::character) return {s.character, 0};
    const Scans& k = scans[static_cast<std::size_t>(s.id)];
    if (mods & (ALT | META)) return {0, k.alt};
    if (mods & CTRL) return {0, k.ctrl};
    if (mods & SHIFT) return {0, k.shift};
    return {0, k.plain};
}

// A complete sequence (after ESC) as a key: its plain form looked up, with the
// modifiers its form carries.
Key decode_sequence(std::string held) {
    if (held.starts_with("[[")) {
        const Sequence* s = find_sequence(held);
        return s ? key_of(*s, 0) : UNKNOWN_KEY;
    }
    std::uint8_t mods = 0;
    for (const ModifierFinal& f : modifier_finals) {
        if (held.back() == f.final) {
            held.back() = '~';
            mods |= f.mods;
        }
    }
    const char intro = held.front();
    const char final = held.back();
    std::string parameters = held.substr(1, held.size() - 2);
    const std::size_t semicolon = parameters.find(';');
    if (semicolon != std::string::npos) {
        const auto bits = modifier_bits(std::string_view(parameters).substr(semicolon + 1));
        if (!bits) return UNKNOWN_KEY;
        mods |= *bits;
        parameters.resize(semicolon);
    } else if (intro == 'O' && !parameters.empty()) {
        const auto bits = modifier_bits(parameters);
        if (!bits) return UNKNOWN_KEY;
        mods |= *bits;
        parameters.clear();
    }
    if (final != '~' && parameters == "1") parameters.clear();
    const Sequence* s = find_sequence(std::string(1, intro) + parameters + final);
    return s ? key_of(*s, static_cast<std::uint8_t>(mods | s->mods)) : UNKNOWN_KEY;
}

}  // namespace

void KeyDecoder::feed(std::uint8_t byte) {
    switch (state_) {
        case State::ground: ground(byte); break;
        case State::escape: escape(byte); break;
        case State::csi:
        case State::linux_function:
        case State::ss3: sequence(byte); break;
        case State::utf8: utf8(byte); break;
    }
}

void KeyDecoder::ground(std::uint8_t byte) {
    if (byte == ESC) {
        state_ = State::escape;
        held_.clear();
        return;
    }
    if (byte >= 0x80 && !utf8_) {
        push({cp437_of_latin1(byte), 0});
        return;
    }
    if (byte >= 0xC2 && byte <= 0xF4) {
        // The lead byte of a UTF-8 character: its length, its first bits.
        continuation_left_ = byte < 0xE0 ? 1 : byte < 0xF0 ? 2 : 3;
        least_ = continuation_left_ == 1 ? 0x80 : continuation_left_ == 2 ? 0x800 : 0x10000;
        code_point_ = byte & (0x3F >> continuation_left_);
        state_ = State::utf8;
        return;
    }
    if (byte >= 0x80) push(UNKNOWN_KEY);  // not the start of a UTF-8 character
    else if (erase_ != 0 && byte == erase_) push({BACKSPACE, 0});
    else if (byte == 0) push({0, 0x03});  // Ctrl-@, which the PC reports as a key
    else push({byte, 0});
}

void KeyDecoder::escape(std::uint8_t byte) {
    if (byte == '[' || byte == 'O') {
        held_.assign(1, static_cast<char>(byte));
        state_ = byte == '[' ? State::csi : State::ss3;
        return;
    }
    // No key of the table is Alt with another key, so a byte that cannot go
    // on with a sequence was typed after Esc: Esc, then that key (a second
    // Esc starts anew).
    state_ = State::ground;
    push({ESC, 0});
    ground(byte);
}

void KeyDecoder::sequence(std::uint8_t byte) {
    if (state_ == State::csi && held_ == "[" && byte == '[') {
        held_ += '[';
        state_ = State::linux_function;
        return;
    }
    // rxvt ends its Shift forms with '$', which ECMA-48 counts as an
    // intermediate byte; no key sequence has intermediates, so it ends here.
    const bool final = (byte >= 0x40 && byte <= 0x7E) || (state_ == State::csi && byte == '$');
    const bool parameter = state_ != State::linux_function && byte >= 0x20 && byte <= 0x3F;
    if (final) {
        held_ += static_cast<char>(byte);
        finish_sequence();
    } else if (parameter) {
        if (held_.size() < LONGEST_SEQUENCE) held_ += static_cast<char>(byte);
        else held_ = "[?";  // too long for any key: it stays unknown
    } else {
        abandon(byte);
    }
}

void KeyDecoder::utf8(std::uint8_t byte) {
    if ((byte & 0xC0) != 0x80) {
        abandon(byte);
        return;
    }
    code_point_ = (code_point_ << 6) | (byte & 0x3F);
    if (--continuation_left_ > 0) return;
    state_ = State::ground;
    const bool valid = code_point_ >= least_ && code_point_ <= 0x10FFFF &&
                       !(code_point_ >= 0xD800 && code_point_ <= 0xDFFF);
    const auto code = valid ? cp437_of_unicode(code_point_) : std::nullopt;
    push(code ? Key{*code, 0} : UNKNOWN_KEY);
}

void KeyDecoder::finish_sequence() {
    state_ = State::ground;
    push(decode_sequence(held_));
    held_.clear();
}

// A byte that cannot continue what was begun: what was begun is one unknown
// key, and the byte counts on its own.
void KeyDecoder::abandon(std::uint8_t byte) {
    state_ = State::ground;
    held_.clear();
    push(UNKNOWN_KEY);
    ground(byte);
}

void KeyDecoder::timeout() {
    switch (state_) {
        case State::ground: return;
        case State::escape: push({ESC, 0}); break;
        case State::csi:
        case State::ss3:
        case State::linux_function:
            // ESC [ or ESC O that nothing followed: Esc, then that character.
            if (held_.size() == 1) {
                push({ESC, 0});
                push({static_cast<std::uint8_t>(held_[0]), 0});
            } else {
                push(UNKNOWN_KEY);
            }
            break;
        case State::utf8: push(UNKNOWN_KEY); break;
    }
    state_ = State::ground;
    held_.clear();
}

Key KeyDecoder::take_key() {
    const Key k = keys_.front();
    keys_.pop_front();
    return k;
}

void KeyDecoder::reset() {
    state_ = State::ground;
    held_.clear();
    keys_.clear();
}

void KeyDecoder::push(Key key) { keys_.push_back(key); }

}  // namespace zarvell::platform::terminal
