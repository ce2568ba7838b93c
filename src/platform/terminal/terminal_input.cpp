#include "platform/terminal/terminal_input.h"

#include "platform/terminal/terminal_answers.h"

namespace zarvell::platform::terminal {

namespace {

// How long the rest of an answer that had begun when its wait ended may
// take, byte after byte, before what came is taken for typed keys after all
// (an Esc pressed just then).
constexpr int BEGUN_ANSWER_WAIT_MS = 500;

int milliseconds_left(std::int64_t end, std::int64_t now) {
    return end > now ? static_cast<int>(end - now) : 0;
}

}  // namespace

InputWait TerminalInput::fill(int timeout_ms, bool wake_on_break) {
    // The rest of a begun answer is waited for a while only: what does not
    // go on is typed keys, and the keyboard gets them.
    const bool holding = keys_end() < bytes_.size();
    const bool shortened = holding && (timeout_ms < 0 || timeout_ms >= BEGUN_ANSWER_WAIT_MS);
    const InputWait result = read_more(shortened ? BEGUN_ANSWER_WAIT_MS : timeout_ms, wake_on_break);
    if (result != InputWait::timeout || !shortened) return result;
    released_ = bytes_.size();
    return InputWait::bytes;
}

InputWait TerminalInput::read_more(int timeout_ms, bool wake_on_break) {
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

void TerminalInput::take_shape_report() {
    if (!shape_expected_) return;
    const auto answer = find_shape_answer(bytes_);
    if (!answer) return;
    bytes_.erase(answer->at, answer->end - answer->at);
    shape_expected_ = false;
    if (answer->shape) shape_ = answer->shape;
}

void TerminalInput::take_kind_report() {
    if (!kind_expected_) return;
    const auto answer = find_kind_answer(bytes_);
    if (!answer) return;
    bytes_.erase(answer->at, answer->end - answer->at);
    kind_expected_ = false;
    if (answer->kind) kind_ = answer->kind;
}

std::optional<CellPosition> TerminalInput::take_position_report() {
    const auto answer = find_position_answer(bytes_);
    if (!answer) return std::nullopt;
    bytes_.erase(answer->at, answer->end - answer->at);
    return answer->position;
}

// While an answer may still come, a begun one at the end of what came stays
// here until it ends or is given up on.
std::size_t TerminalInput::keys_end() const {
    if (answers_outstanding() == 0 || released_ >= bytes_.size()) return bytes_.size();
    const std::size_t begun = begun_answer_at(std::string_view(bytes_).substr(released_), shape_expected_);
    return begun == std::string_view::npos ? bytes_.size() : released_ + begun;
}

std::uint8_t TerminalInput::take() {
    const auto b = static_cast<std::uint8_t>(bytes_.front());
    bytes_.erase(0, 1);
    if (released_ > 0) --released_;
    return b;
}

void TerminalInput::discard() {
    device_.discard_input();
    bytes_.clear();
    released_ = 0;
}

std::optional<CellPosition> TerminalInput::await_position_report(int timeout_ms) {
    const std::int64_t end = device_.milliseconds_now() + timeout_ms;
    awaiting_ = true;
    for (;;) {
        take_kind_report();
        take_shape_report();
        if (auto p = take_position_report()) {
            shape_expected_ = false;
            awaiting_ = false;
            return p;
        }
        const int left = milliseconds_left(end, device_.milliseconds_now());
        if (left == 0) break;
        if (read_more(left, false) == InputWait::closed) break;
    }
    awaiting_ = false;
    ++unanswered_;
    return std::nullopt;
}

}  // namespace zarvell::platform::terminal
