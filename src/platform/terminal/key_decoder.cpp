#include "platform/terminal/key_decoder.h"

#include <optional>
#include <string_view>

#include "platform/pc_keys.h"
#include "platform/code_page_437.h"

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

// What a sequence stands for: a key without a character, or a character (the
// keypad's keys).
struct Sequence {
    std::string_view text;  // what follows ESC
    PcKey key;
    std::uint8_t mods = 0;       // modifiers the sequence itself stands for
    std::uint8_t character = 0;  // not 0: the character it types instead of a key
};

// A keypad key in application mode, which types its character.
constexpr Sequence typed(std::string_view text, std::uint8_t character) { return {text, PcKey{}, 0, character}; }

// The sequences of the keys, in their plain forms. xterm's modifier parameter
// (CSI 1;5D, CSI 3;5~, SS3 5P) and rxvt's modifier finals (CSI 3^, CSI 3$,
// CSI 3@) are taken off before the lookup and added as modifiers.
constexpr Sequence sequences[] = {
    // xterm, VT100 with normal and application cursor keys, tmux, screen
    {"[A", PcKey::up}, {"[B", PcKey::down}, {"[C", PcKey::right}, {"[D", PcKey::left},
    {"[H", PcKey::home}, {"[F", PcKey::end}, {"[E", PcKey::center}, {"[G", PcKey::center}, {"[Z", PcKey::back_tab},
    {"OA", PcKey::up}, {"OB", PcKey::down}, {"OC", PcKey::right}, {"OD", PcKey::left},
    {"OH", PcKey::home}, {"OF", PcKey::end}, {"OE", PcKey::center},
    {"OP", PcKey::f1}, {"OQ", PcKey::f2}, {"OR", PcKey::f3}, {"OS", PcKey::f4},
    {"[P", PcKey::f1}, {"[Q", PcKey::f2}, {"[R", PcKey::f3}, {"[S", PcKey::f4},
    // VT220, rxvt, the Linux console, tmux, screen
    {"[1~", PcKey::home}, {"[2~", PcKey::insert}, {"[3~", PcKey::del}, {"[4~", PcKey::end},
    {"[5~", PcKey::page_up}, {"[6~", PcKey::page_down}, {"[7~", PcKey::home}, {"[8~", PcKey::end},
    {"[11~", PcKey::f1}, {"[12~", PcKey::f2}, {"[13~", PcKey::f3}, {"[14~", PcKey::f4}, {"[15~", PcKey::f5},
    {"[17~", PcKey::f6}, {"[18~", PcKey::f7}, {"[19~", PcKey::f8}, {"[20~", PcKey::f9}, {"[21~", PcKey::f10},
    {"[23~", PcKey::f11}, {"[24~", PcKey::f12},
    // rxvt: Shift-F3..Shift-F10, the cursor keys with Shift and with Ctrl
    {"[25~", PcKey::f3, SHIFT}, {"[26~", PcKey::f4, SHIFT}, {"[28~", PcKey::f5, SHIFT}, {"[29~", PcKey::f6, SHIFT},
    {"[31~", PcKey::f7, SHIFT}, {"[32~", PcKey::f8, SHIFT}, {"[33~", PcKey::f9, SHIFT}, {"[34~", PcKey::f10, SHIFT},
    {"[a", PcKey::up, SHIFT}, {"[b", PcKey::down, SHIFT}, {"[c", PcKey::right, SHIFT}, {"[d", PcKey::left, SHIFT},
    {"Oa", PcKey::up, CTRL}, {"Ob", PcKey::down, CTRL}, {"Oc", PcKey::right, CTRL}, {"Od", PcKey::left, CTRL},
    // the Linux console's F1..F5
    {"[[A", PcKey::f1}, {"[[B", PcKey::f2}, {"[[C", PcKey::f3}, {"[[D", PcKey::f4}, {"[[E", PcKey::f5},
    // the keypad in application mode: its characters, Enter among them
    typed("OM", 13), typed("OI", 9), typed("OX", '='),
    typed("Oj", '*'), typed("Ok", '+'), typed("Ol", ','),
    typed("Om", '-'), typed("On", '.'), typed("Oo", '/'),
    typed("Op", '0'), typed("Oq", '1'), typed("Or", '2'),
    typed("Os", '3'), typed("Ot", '4'), typed("Ou", '5'),
    typed("Ov", '6'), typed("Ow", '7'), typed("Ox", '8'),
    typed("Oy", '9'),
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
    if (s.character != 0) return {s.character, 0};
    return pc_key(s.key, {(mods & SHIFT) != 0, (mods & CTRL) != 0, (mods & (ALT | META)) != 0});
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

void KeyDecoder::feed(std::uint8_t byte, Encoding encoding) {
    switch (state_) {
        case State::ground: ground(byte, encoding); break;
        case State::escape: escape(byte, encoding); break;
        case State::csi:
        case State::linux_function:
        case State::ss3: sequence(byte, encoding); break;
        case State::utf8: utf8(byte, encoding); break;
    }
}

void KeyDecoder::ground(std::uint8_t byte, Encoding encoding) {
    if (byte == ESC) {
        state_ = State::escape;
        held_.clear();
        return;
    }
    if (byte >= 0x80 && encoding == Encoding::latin1) {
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

void KeyDecoder::escape(std::uint8_t byte, Encoding encoding) {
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
    ground(byte, encoding);
}

void KeyDecoder::sequence(std::uint8_t byte, Encoding encoding) {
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
        abandon(byte, encoding);
    }
}

void KeyDecoder::utf8(std::uint8_t byte, Encoding encoding) {
    if ((byte & 0xC0) != 0x80) {
        abandon(byte, encoding);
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
void KeyDecoder::abandon(std::uint8_t byte, Encoding encoding) {
    state_ = State::ground;
    held_.clear();
    push(UNKNOWN_KEY);
    ground(byte, encoding);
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
