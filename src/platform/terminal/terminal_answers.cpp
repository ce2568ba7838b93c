/*
 * Searches a run of input bytes for terminal replies and keeps no state between calls. Each finder
 * hands a parser to `first`, which tries it at successive offsets and returns the earliest
 * complete match. The parsers share the introducer and digit helpers, and give back offsets into
 * the caller's bytes, so keys around a reply stay untouched. `begun_answer_at` covers the other
 * case, a reply cut off by the end of the bytes.
 */
#include "platform/terminal/terminal_answers.h"

#include <string>

#include "platform/terminal/ecma48.h"

namespace zarvell::platform::terminal {

namespace {

constexpr char CSI_8BIT = '\x9b';
constexpr char DCS_8BIT = '\x90';
constexpr char ST_8BIT = '\x9c';
constexpr char DCS_FINAL = 'P';
// No terminal is that large, and no number of an answer that long.
constexpr std::size_t MOST_DIGITS = 5;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Returns `at` itself when no digit stands there and the size when the digits run to the end, so
// callers check the bound before they read the next byte.
std::size_t skip_digits(std::string_view s, std::size_t at) {
    while (at < s.size() && is_digit(s[at])) ++at;
    return at;
}

// An 8-bit introducer, not the continuation of a typed UTF-8 character.
bool eight_bit_at(std::string_view bytes, std::size_t at, char introducer) {
    // Û typed in UTF-8 is C3 9B, and its 9B is passed over because C3 stands before it. The cast
    // matters where char is signed: C3 would be negative there and pass as below 0x80.
    return bytes[at] == introducer && (at == 0 || static_cast<unsigned char>(bytes[at - 1]) < 0x80);
}

// The length of the introducer that stands at `at`; 0 for none.
std::size_t introducer_at(std::string_view bytes, std::size_t at, char seven_bit_final, char eight_bit) {
    // `at` must lie inside the bytes. An ESC that is the last byte gives 0 here, which is why
    // `begun_at` tests for it first.
    if (bytes[at] == ecma48::ESC) return at + 1 < bytes.size() && bytes[at + 1] == seven_bit_final ? 2 : 0;
    return eight_bit_at(bytes, at, eight_bit) ? 1 : 0;
}

std::size_t csi_at(std::string_view bytes, std::size_t at) {
    return introducer_at(bytes, at, ecma48::CSI[1], CSI_8BIT);
}

std::size_t dcs_at(std::string_view bytes, std::size_t at) {
    return introducer_at(bytes, at, DCS_FINAL, DCS_8BIT);
}

// The end of the string terminator at or after `from`, npos for none.
std::size_t string_end(std::string_view bytes, std::size_t from) {
    for (std::size_t at = from; at < bytes.size(); ++at) {
        if (bytes[at] == ST_8BIT) return at + 1;
        if (bytes.substr(at, ecma48::ST.size()) == ecma48::ST) return at + ecma48::ST.size();
    }
    return std::string_view::npos;
}

std::optional<int> number(std::string_view digits) {
    // Five digits are at most 99999, which fits an int, so stoi cannot throw.
    if (digits.empty() || digits.size() > MOST_DIGITS) return std::nullopt;
    return std::stoi(std::string(digits));
}

// For ESC [12;40R at offset 0, the row starts at 2, the separator is at 4 and the R at 7, giving
// row 12, column 40 and an end of 8.
std::optional<PositionAnswer> position_at(std::string_view bytes, std::size_t at) {
    const std::size_t intro = csi_at(bytes, at);
    if (intro == 0) return std::nullopt;
    const std::size_t row_from = at + intro;
    const std::size_t row_end = skip_digits(bytes, row_from);
    if (row_end >= bytes.size() || bytes[row_end] != ecma48::REPORT_SEPARATOR) return std::nullopt;
    const std::size_t column_end = skip_digits(bytes, row_end + 1);
    if (column_end >= bytes.size() || bytes[column_end] != ecma48::REPORT_FINAL) return std::nullopt;
    const auto row = number(bytes.substr(row_from, row_end - row_from));
    const auto column = number(bytes.substr(row_end + 1, column_end - row_end - 1));
    if (!row || !column) return std::nullopt;
    return PositionAnswer{at, column_end + 1, {*row, *column}};
}

std::optional<KindAnswer> kind_at(std::string_view bytes, std::size_t at) {
    const std::size_t intro = csi_at(bytes, at);
    if (intro == 0 || at + intro >= bytes.size()) return std::nullopt;
    const char mark = bytes[at + intro];
    if (mark != ecma48::KIND_MARK && mark != ecma48::PRIMARY_ATTRIBUTES_MARK) return std::nullopt;
    const std::size_t from = at + intro + 1;
    std::size_t end = from;
    while (end < bytes.size() && (is_digit(bytes[end]) || bytes[end] == ecma48::REPORT_SEPARATOR)) ++end;
    if (end >= bytes.size() || bytes[end] != ecma48::KIND_FINAL) return std::nullopt;
    KindAnswer answer{at, end + 1, std::nullopt};
    // Only the first parameter counts: CSI >83;40003;0c gives 83. A primary answer, or one without
    // a first number, still returns its extent but no kind.
    if (mark == ecma48::KIND_MARK) answer.kind = number(bytes.substr(from, skip_digits(bytes, from) - from));
    return answer;
}

std::optional<ShapeAnswer> shape_at(std::string_view bytes, std::size_t at) {
    const std::size_t intro = dcs_at(bytes, at);
    if (intro == 0) return std::nullopt;
    const std::size_t end = string_end(bytes, at + intro);
    if (end == std::string_view::npos) return std::nullopt;
    ShapeAnswer answer{at, end, std::nullopt};
    std::string_view text = bytes.substr(at + intro, end - at - intro);
    // The text cannot be empty here, since `string_end` counts the terminator in; its last byte
    // tells whether that took one byte or two.
    text.remove_suffix(text.back() == ST_8BIT ? 1 : ecma48::ST.size());
    // The flag must be exactly one byte, whatever its value. From 1$r4 q the body is "4 q" and the
    // shape 4; a string of another form is still delimited, without a shape.
    if (text.find(ecma48::STATUS_STRING) != 1) return answer;
    const std::string_view body = text.substr(1 + ecma48::STATUS_STRING.size());
    if (skip_digits(body, 0) == 1 && body.substr(1) == ecma48::SHAPE_FINAL) answer.shape = body[0] - '0';
    return answer;
}

template <typename Answer>
std::optional<Answer> first(std::string_view bytes, std::optional<Answer> (*at)(std::string_view, std::size_t)) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (auto found = at(bytes, i)) return found;
    }
    return std::nullopt;
}

// What may still follow an introducer in the answers asked for.
bool may_go_on(char c) {
    return is_digit(c) || c == ecma48::REPORT_SEPARATOR || c == ecma48::KIND_MARK ||
           c == ecma48::PRIMARY_ATTRIBUTES_MARK;
}

bool begun_at(std::string_view bytes, std::size_t at, bool with_string) {
    if (at + 1 == bytes.size() && bytes[at] == ecma48::ESC) return true;
    if (with_string) {
        const std::size_t intro = dcs_at(bytes, at);
        // An unterminated control string counts as begun whatever it holds so far; a terminated
        // one does not.
        if (intro != 0) return string_end(bytes, at + intro) == std::string_view::npos;
    }
    const std::size_t intro = csi_at(bytes, at);
    if (intro == 0) return false;
    for (std::size_t i = at + intro; i < bytes.size(); ++i) {
        // ESC [12; may still become an answer, while ESC [A may not. A finished answer fails here
        // too, at its final letter.
        if (!may_go_on(bytes[i])) return false;
    }
    return true;
}

}  // namespace

std::optional<PositionAnswer> find_position_answer(std::string_view bytes) { return first(bytes, position_at); }

std::optional<KindAnswer> find_kind_answer(std::string_view bytes) { return first(bytes, kind_at); }

std::optional<ShapeAnswer> find_shape_answer(std::string_view bytes) { return first(bytes, shape_at); }

std::size_t begun_answer_at(std::string_view bytes, bool with_string) {
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (begun_at(bytes, at, with_string)) return at;
    }
    return std::string_view::npos;
}

}  // namespace zarvell::platform::terminal
