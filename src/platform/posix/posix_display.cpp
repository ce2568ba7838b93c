#include "platform/posix/posix_display.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace zarvell::platform::posix {

PosixDisplay::PosixDisplay(int fd) : fd_(fd) {
    winsize ws{};
    if (fd_ >= 0 && ioctl(fd_, TIOCGWINSZ, &ws) == 0) {
        if (ws.ws_col > 0) columns_ = ws.ws_col;
        if (ws.ws_row > 0) rows_ = ws.ws_row;
    }
}

CellPosition PosixDisplay::start_cursor() {
    // Without an answer from the terminal, the bottom row is the sound guess:
    // the console then scrolls once and writes on a blank row.
    return {rows_, 1};
}

void PosixDisplay::move_to(CellPosition at) {
    pending_ += "\x1b[" + std::to_string(at.row) + ';' + std::to_string(at.column) + 'H';
}

void PosixDisplay::put_run(CellPosition at, std::span<const std::uint8_t> chars, CellStyle style) {
    move_to(at);
    if (style == CellStyle::reverse) pending_ += "\x1b[7m";
    pending_.append(reinterpret_cast<const char*>(chars.data()), chars.size());
    if (style == CellStyle::reverse) pending_ += "\x1b[27m";
}

void PosixDisplay::scroll_up(int first_row, int last_row) {
    // A scroll region keeps the rows outside the band where they are.
    pending_ += "\x1b[" + std::to_string(first_row) + ';' + std::to_string(last_row) + 'r';
    move_to({last_row, 1});
    pending_ += "\x1b" "D" "\x1b[r";
}

void PosixDisplay::set_cursor(CellPosition at) {
    // A terminal has no column behind the last: the cursor waits on the last.
    if (at.column > columns_) at.column = columns_;
    move_to(at);
}

void PosixDisplay::show_cursor(CursorShape shape) {
    pending_ += shape == CursorShape::block ? "\x1b[2 q" : "\x1b[4 q";
    pending_ += "\x1b[?25h";
}

void PosixDisplay::hide_cursor() { pending_ += "\x1b[?25l"; }

void PosixDisplay::restore_cursor() { pending_ += "\x1b[0 q\x1b[?25h"; }

void PosixDisplay::bell() { pending_ += '\a'; }

void PosixDisplay::flush() {
    if (fd_ < 0) {
        pending_.clear();
        return;
    }
    std::size_t done = 0;
    while (done < pending_.size()) {
        const ssize_t n = ::write(fd_, pending_.data() + done, pending_.size() - done);
        if (n > 0) done += static_cast<std::size_t>(n);
        else if (n < 0 && errno == EINTR) continue;
        else break;  // the screen cannot fail the game; what is lost is lost
    }
    pending_.clear();
}

}  // namespace zarvell::platform::posix
