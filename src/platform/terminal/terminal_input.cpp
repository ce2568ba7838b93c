#include "platform/terminal/terminal_input.h"

#include <chrono>

#include "platform/terminal/ecma48.h"

namespace zarvell::platform::terminal {

namespace {

using ecma48::ESC;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The position after the digits that start at `at`.
std::size_t skip_digits(const std::string& s, std::size_t at) {
    while (at < s.size() && is_digit(s[at])) ++at;
    return at;
}

int milliseconds_left(std::chrono::steady_clock::time_point end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

InputWait TerminalInput::fill(int timeout_ms, bool wake_on_break) {
    const InputWait result = device_.read(bytes_, timeout_ms, wake_on_break);
    if (result == InputWait::bytes) take_answers();
    return result;
}

// Answers that come after they were given up on are dropped, so they never
// reach the keyboard as keys.
void TerminalInput::take_answers() {
    take_kind_report();
    take_shape_report();
    while (unanswered_ > 0 && take_position_report()) {
        --unanswered_;
        shape_expected_ = false;
    }
}

// DCS flag $ r body ST, where a body "Ps SP q" is the shape. The flag is not
// trusted: older xterms swapped its two values.
void TerminalInput::take_shape_report() {
    if (!shape_expected_) return;
    const std::size_t at = bytes_.find(ecma48::DCS);
    if (at == std::string::npos) return;
    const std::size_t end = bytes_.find(ecma48::ST, at);
    if (end == std::string::npos) return;
    const std::string answer = bytes_.substr(at + ecma48::DCS.size(), end - at - ecma48::DCS.size());
    bytes_.erase(at, end + ecma48::ST.size() - at);
    shape_expected_ = false;
    if (answer.find(ecma48::STATUS_STRING) != 1) return;
    const std::string body = answer.substr(1 + ecma48::STATUS_STRING.size());
    if (skip_digits(body, 0) != 1 || body.substr(1) != ecma48::SHAPE_FINAL) return;
    shape_ = body[0] - '0';
}

// CSI > Pp ; Pv ; Pc c: only Pp is kept.
void TerminalInput::take_kind_report() {
    if (!kind_expected_) return;
    for (std::size_t at = bytes_.find(ESC); at != std::string::npos; at = bytes_.find(ESC, at + 1)) {
        if (bytes_.compare(at + 1, 2, std::string{ecma48::CSI[1], ecma48::KIND_MARK}) != 0) continue;
        std::size_t end = at + 3;
        while (end < bytes_.size() && (is_digit(bytes_[end]) || bytes_[end] == ecma48::REPORT_SEPARATOR)) ++end;
        if (end >= bytes_.size() || bytes_[end] != ecma48::KIND_FINAL) continue;
        const std::size_t kind_end = skip_digits(bytes_, at + 3);
        if (kind_end > at + 3 && kind_end - at - 3 <= 5) kind_ = std::stoi(bytes_.substr(at + 3, kind_end - at - 3));
        bytes_.erase(at, end + 1 - at);
        kind_expected_ = false;
        return;
    }
}

std::uint8_t TerminalInput::take() {
    const auto b = static_cast<std::uint8_t>(bytes_.front());
    bytes_.erase(0, 1);
    return b;
}

void TerminalInput::discard() {
    device_.discard_input();
    bytes_.clear();
}

std::optional<CellPosition> TerminalInput::take_position_report() {
    for (std::size_t at = bytes_.find(ESC); at != std::string::npos;
         at = bytes_.find(ESC, at + 1)) {
        if (at + 1 >= bytes_.size() || bytes_[at + 1] != ecma48::CSI[1]) continue;
        const std::size_t row_end = skip_digits(bytes_, at + 2);
        if (row_end == at + 2 || row_end >= bytes_.size() || bytes_[row_end] != ecma48::REPORT_SEPARATOR) continue;
        const std::size_t column_end = skip_digits(bytes_, row_end + 1);
        if (column_end == row_end + 1 || column_end >= bytes_.size() || bytes_[column_end] != ecma48::REPORT_FINAL)
            continue;
        if (row_end - at - 2 > 5 || column_end - row_end - 1 > 5) continue;  // no terminal is that large
        const CellPosition p{std::stoi(bytes_.substr(at + 2, row_end - at - 2)),
                             std::stoi(bytes_.substr(row_end + 1, column_end - row_end - 1))};
        bytes_.erase(at, column_end + 1 - at);
        return p;
    }
    return std::nullopt;
}

std::optional<CellPosition> TerminalInput::await_position_report(int timeout_ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        take_kind_report();
        take_shape_report();
        if (auto p = take_position_report()) {
            shape_expected_ = false;
            return p;
        }
        const int left = milliseconds_left(end);
        if (left == 0) break;
        if (fill(left, false) == InputWait::closed) break;
    }
    ++unanswered_;
    return std::nullopt;
}

}  // namespace zarvell::platform::terminal
