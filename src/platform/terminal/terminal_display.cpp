#include "platform/terminal/terminal_display.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/terminal/code_page_437.h"
#include "platform/posix/terminal_modes.h"

namespace zarvell::platform::posix {

namespace {

// How long the terminal may take to answer a question: long enough for a
// slow link or a loaded machine, where a late answer would lose the start
// position. One that never answers costs this once at start.
constexpr int ANSWER_WAIT_MS = 1000;

// DECSCUSR shapes: steady underline for overwrite, steady block for insert.
constexpr int UNDERLINE_SHAPE = 4;
constexpr int BLOCK_SHAPE = 2;

// While the terminal is asked, its answer must neither be echoed nor wait for
// a line end. Raw mode may already be on; otherwise it is on for the question
// only.
class AnswerMode {
public:
    explicit AnswerMode(int fd) : fd_(fd) {
        if (::tcgetattr(fd_, &saved_) != 0) return;
        if ((saved_.c_lflag & (ICANON | ECHO)) == 0) return;
        termios t = saved_;
        t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        t.c_cc[VMIN] = 1;
        t.c_cc[VTIME] = 0;
        changed_ = ::tcsetattr(fd_, TCSANOW, &t) == 0;
    }
    ~AnswerMode() {
        if (changed_) ::tcsetattr(fd_, TCSANOW, &saved_);
    }
    AnswerMode(const AnswerMode&) = delete;
    AnswerMode& operator=(const AnswerMode&) = delete;

private:
    int fd_;
    termios saved_{};
    bool changed_ = false;
};

}  // namespace

PosixDisplay::PosixDisplay(int fd, TerminalInput* input) : fd_(fd), input_(input) {
    winsize ws{};
    if (fd_ >= 0 && ioctl(fd_, TIOCGWINSZ, &ws) == 0) {
        if (ws.ws_col > 0) columns_ = ws.ws_col;
        if (ws.ws_row > 0) rows_ = ws.ws_row;
    }
}

CellPosition PosixDisplay::start_cursor() {
    if (!start_) start_ = ask_start_cursor();
    return *start_;
}

CellPosition PosixDisplay::ask_start_cursor() {
    // Without an answer from the terminal, the bottom row is the sound guess:
    // the console then scrolls once and writes on a blank row.
    const CellPosition fallback{rows_, 1};
    if (fd_ < 0 || input_ == nullptr || !input_->can_ask()) return fallback;
    AnswerMode mode(input_->fd());
    const std::optional<CellPosition> at = ask_cursor();
    if (!at) return fallback;
    const CellPosition start{std::clamp(at->row, 1, rows_), std::clamp(at->column, 1, columns_)};
    utf8_ = probe_utf8(start);
    return start;
}

std::optional<CellPosition> PosixDisplay::ask_cursor() {
    pending_ += "\x1b[6n";
    flush();
    return input_->await_position_report(ANSWER_WAIT_MS);
}

// A two-byte UTF-8 character moves a UTF-8 terminal's cursor by one column
// and any other's by two. It is written where the output will begin anyway,
// then erased. Nearer the right edge than that it would have to stand left of
// the start, over what is shown there; it is written on the alternate screen
// instead, which leaves the screen as it was (a terminal without one shows it
// in place, and loses those two cells).
bool PosixDisplay::probe_utf8(CellPosition at) {
    if (columns_ < 3) return false;
    const bool aside = at.column > columns_ - 2;
    const CellPosition probe{at.row, std::min(at.column, columns_ - 2)};
    if (aside) pending_ += "\x1b[?1049h";
    move_to(probe);
    pending_ += "\xc3\xa9";
    const std::optional<CellPosition> after = ask_cursor();
    move_to(probe);
    pending_ += "\x1b[2X";
    if (aside) pending_ += "\x1b[?1049l";
    move_to(at);
    flush();
    return after && after->row == probe.row && after->column == probe.column + 1;
}

void PosixDisplay::move_to(CellPosition at) {
    pending_ += "\x1b[" + std::to_string(at.row) + ';' + std::to_string(at.column) + 'H';
}

void PosixDisplay::put_char(std::uint8_t c) {
    if (c >= 0x20 && c < 0x7F) pending_ += static_cast<char>(c);
    else if (utf8_) append_utf8(pending_, unicode_of_cp437(c));
    else pending_ += '?';
}

void PosixDisplay::put_run(CellPosition at, std::span<const std::uint8_t> chars, CellStyle style) {
    move_to(at);
    if (style == CellStyle::reverse) pending_ += "\x1b[7m";
    for (const std::uint8_t c : chars) put_char(c);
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
    const int decscusr = shape == CursorShape::block ? BLOCK_SHAPE : UNDERLINE_SHAPE;
    pending_ += "\x1b[" + std::to_string(decscusr) + " q\x1b[?25h";
    shape_ = decscusr;
    note_cursor(false, shape_);
}

void PosixDisplay::hide_cursor() {
    pending_ += "\x1b[?25l";
    note_cursor(true, shape_);
}

void PosixDisplay::restore_cursor() {
    pending_ += "\x1b[0 q\x1b[?25h";
    shape_ = 0;
    note_cursor(false, shape_);
}

void PosixDisplay::bell() { pending_ += '\a'; }

void PosixDisplay::flush() {
    if (fd_ < 0) {
        pending_.clear();
        return;
    }
    if (!pending_.empty()) note_display_used();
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
