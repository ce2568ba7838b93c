#include "platform/posix/tty_transport.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/bytes.h"
#include "platform/posix/errno_reason.h"
#include "platform/posix/monotonic_clock.h"
#include "platform/posix/signals.h"
#include "platform/posix/system_calls.h"
#include "platform/posix/terminal_modes.h"
#include "platform/posix/wait_ready.h"
#include "platform/posix/write_all.h"

namespace zarvell::platform::posix {

using terminal::InputWait;

TtyTransport::TtyTransport(int input_fd, int output_fd) : input_fd_(input_fd), output_fd_(output_fd) {
    // Noted now, before the program changes any mode; raw mode keeps it too.
    termios t{};
    if (input_fd_ >= 0 && system_calls().tcgetattr(input_fd_, &t) == 0) erase_ = t.c_cc[VERASE];
    // A disabled erase character (stty erase undef) is no key at all.
    if (erase_ == static_cast<std::uint8_t>(_POSIX_VDISABLE)) erase_ = 0;
}

void TtyTransport::write(std::string_view bytes) {
    if (output_fd_ < 0 || broken_) return;
    if (!bytes.empty()) note_display_used();
    // A terminal that takes nothing loses what it refuses; one whose other
    // end is gone (EIO) is a device fault: the screen can show nothing more.
    const WriteOutcome w = write_all(output_fd_, bytes_of(bytes));
    const Reason r = w.error != 0 ? reason_from_errno(w.error) : Reason::ok;
    if (!is_device_fault(r)) return;
    broken_ = true;
    fault_ = r;
}

Reason TtyTransport::take_fault() { return std::exchange(fault_, Reason::ok); }

std::int64_t TtyTransport::milliseconds_now() { return monotonic_ms(); }

InputWait TtyTransport::read(std::string& into, int timeout_ms, bool wake_on_break) {
    if (!typed_ahead_.empty()) {
        into += typed_ahead_;
        typed_ahead_.clear();
        return InputWait::bytes;
    }
    if (input_fd_ < 0) return InputWait::closed;
    pollfd p[2] = {{input_fd_, POLLIN, 0}, {wake_on_break ? break_wake_fd() : -1, POLLIN, 0}};
    const int ready = system_calls().poll(p, 2, timeout_ms);
    if (ready < 0) return errno == EINTR ? InputWait::interrupted : InputWait::closed;
    if (ready == 0) return InputWait::timeout;
    if (p[1].revents != 0) return InputWait::interrupted;
    char buf[256];
    const ssize_t n = system_calls().read(input_fd_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) return InputWait::interrupted;
    if (n < 0 && is_try_again(errno)) return InputWait::timeout;
    if (n <= 0) return InputWait::closed;
    into.append(buf, static_cast<std::size_t>(n));
    return InputWait::bytes;
}

void TtyTransport::discard_input() {
    typed_ahead_.clear();
    if (input_fd_ >= 0) system_calls().tcflush(input_fd_, TCIFLUSH);
}

bool TtyTransport::take_break_request() { return posix::take_break_request(); }

namespace {

bool same_terminal(int a, int b) {
    if (a == b) return true;
    struct stat sa{};
    struct stat sb{};
    return system_calls().fstat(a, &sa) == 0 && system_calls().fstat(b, &sb) == 0 && S_ISCHR(sa.st_mode) &&
           S_ISCHR(sb.st_mode) && sa.st_rdev == sb.st_rdev;
}

}  // namespace

// Only the terminal that is asked answers. Keys read from another terminal
// than the one drawn on: the answers would go to the drawn one's input, for
// whoever reads it there, and none would come where they are awaited.
bool TtyTransport::can_ask() {
    if (output_fd_ < 0 || input_fd_ < 0 || system_calls().isatty(input_fd_) != 1) return false;
    if (!same_terminal(input_fd_, output_fd_)) return false;
    const int flags = system_calls().fcntl(input_fd_, F_GETFL, 0);
    return flags >= 0 && (flags & O_ACCMODE) != O_WRONLY;
}

// Raw mode may already be on; otherwise it is on for the question only.
void TtyTransport::set_answer_mode(bool on) {
    if (!on) {
        if (answer_changed_) system_calls().tcsetattr(input_fd_, TCSANOW, &answer_saved_);
        answer_changed_ = false;
        return;
    }
    if (system_calls().tcgetattr(input_fd_, &answer_saved_) != 0) return;
    if ((answer_saved_.c_lflag & (ICANON | ECHO)) == 0) return;
    termios t = answer_saved_;
    t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    answer_changed_ = system_calls().tcsetattr(input_fd_, TCSANOW, &t) == 0;
}

terminal::TerminalSize TtyTransport::size() {
    winsize ws{};
    if (output_fd_ < 0 || system_calls().ioctl(output_fd_, TIOCGWINSZ, &ws) != 0) return {};
    return {ws.ws_col, ws.ws_row};
}

void TtyTransport::note_cursor(bool hidden, int shape) { posix::note_cursor(hidden, shape); }

void TtyTransport::note_hand_back(std::string_view bytes) { posix::note_hand_back(bytes); }

void TtyTransport::note_take_back(std::string_view bytes, terminal::TerminalSize made_for) {
    posix::note_take_back(bytes, made_for.columns, made_for.rows);
}

int TtyTransport::resumes() { return posix::resumes(); }

int TtyTransport::resizes() { return posix::resizes(); }

void TtyTransport::note_answers_outstanding(int count) { posix::note_answers_outstanding(input_fd_, count); }

}  // namespace zarvell::platform::posix
