#include "platform/terminal/terminal_input.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/posix/signals.h"

namespace zarvell::platform::posix {

namespace {

constexpr std::uint8_t ESC = 27;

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

TerminalInput::TerminalInput(int fd) : fd_(fd) {
    // Noted now, before the program changes any mode; raw mode keeps it too.
    termios t{};
    if (fd_ >= 0 && ::tcgetattr(fd_, &t) == 0) erase_ = t.c_cc[VERASE];
}

bool TerminalInput::can_ask() const {
    if (fd_ < 0 || ::isatty(fd_) != 1) return false;
    const int flags = ::fcntl(fd_, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_WRONLY;
}

FillResult TerminalInput::fill(int timeout_ms, bool wake_on_break) {
    if (fd_ < 0) return FillResult::closed;
    pollfd p[2] = {{fd_, POLLIN, 0}, {wake_on_break ? break_wake_fd() : -1, POLLIN, 0}};
    const int ready = ::poll(p, 2, timeout_ms);
    if (ready < 0) return errno == EINTR ? FillResult::interrupted : FillResult::closed;
    if (ready == 0) return FillResult::timeout;
    if (p[1].revents != 0) return FillResult::interrupted;
    char buf[256];
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) return FillResult::interrupted;
    if (n < 0 && errno == EAGAIN) return FillResult::timeout;
    if (n <= 0) return FillResult::closed;
    bytes_.append(buf, static_cast<std::size_t>(n));
    while (unanswered_ > 0 && take_position_report()) --unanswered_;
    return FillResult::bytes;
}

std::uint8_t TerminalInput::take() {
    const auto b = static_cast<std::uint8_t>(bytes_.front());
    bytes_.erase(0, 1);
    return b;
}

void TerminalInput::discard() {
    if (fd_ >= 0) ::tcflush(fd_, TCIFLUSH);
    bytes_.clear();
}

std::optional<CellPosition> TerminalInput::take_position_report() {
    for (std::size_t at = bytes_.find(static_cast<char>(ESC)); at != std::string::npos;
         at = bytes_.find(static_cast<char>(ESC), at + 1)) {
        if (at + 1 >= bytes_.size() || bytes_[at + 1] != '[') continue;
        const std::size_t row_end = skip_digits(bytes_, at + 2);
        if (row_end == at + 2 || row_end >= bytes_.size() || bytes_[row_end] != ';') continue;
        const std::size_t column_end = skip_digits(bytes_, row_end + 1);
        if (column_end == row_end + 1 || column_end >= bytes_.size() || bytes_[column_end] != 'R') continue;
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
        if (auto p = take_position_report()) return p;
        const int left = milliseconds_left(end);
        if (left == 0) break;
        if (fill(left, false) == FillResult::closed) break;
    }
    ++unanswered_;
    return std::nullopt;
}

std::uint8_t TerminalInput::erase_character() const { return erase_; }

}  // namespace zarvell::platform::posix
