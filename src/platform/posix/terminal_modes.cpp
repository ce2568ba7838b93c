#include "platform/posix/terminal_modes.h"

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <string_view>

#include "platform/terminal/ecma48.h"

namespace zarvell::platform::posix {

namespace {

namespace ecma48 = terminal::ecma48;

struct NotedTerminal {
    int fd = -1;
    dev_t device = 0;
    termios original{};
    termios raw{};
};

// Written at start before the handlers exist, read by them afterwards.
NotedTerminal noted[2];
volatile std::sig_atomic_t noted_count = 0;
volatile std::sig_atomic_t held = 0;
volatile std::sig_atomic_t display_fd = -1;
volatile std::sig_atomic_t display_used = 0;
volatile std::sig_atomic_t cursor_hidden = 0;
volatile std::sig_atomic_t cursor_shape = 0;
volatile std::sig_atomic_t resumed = 0;

// Keys keep their meaning: no line editing, echo or signals from the
// terminal; Enter arrives as 13; Ctrl-S and Ctrl-Q reach the program; one
// byte completes a read. Output processing stays as it was.
termios raw_mode_of(const termios& t) {
    termios r = t;
    r.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
    r.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
    r.c_cc[VMIN] = 1;
    r.c_cc[VTIME] = 0;
    return r;
}

void write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return;  // the terminal is gone; nothing more can be given back
        }
    }
}

void apply(bool raw) {
    for (int i = 0; i < noted_count; ++i) {
        ::tcsetattr(noted[i].fd, TCSANOW, raw ? &noted[i].raw : &noted[i].original);
    }
}

void write_cursor_state() {
    // The terminal's shape sequence with the shape's digit in place of its
    // 0, then hidden if it was: nothing is built that could allocate.
    std::array<char, ecma48::TERMINAL_SHAPE_CURSOR.size()> shape{};
    ecma48::TERMINAL_SHAPE_CURSOR.copy(shape.data(), shape.size());
    shape[ecma48::CSI.size()] = static_cast<char>('0' + cursor_shape % 10);
    if (cursor_shape != ecma48::TERMINAL_SHAPE) write_all(display_fd, {shape.data(), shape.size()});
    if (cursor_hidden) write_all(display_fd, ecma48::HIDE_CURSOR);
}

}  // namespace

void note_terminal(int fd) {
    if (fd < 0 || ::isatty(fd) != 1 || noted_count >= 2) return;
    struct stat st{};
    if (::fstat(fd, &st) != 0) return;
    for (int i = 0; i < noted_count; ++i) {
        if (noted[i].device == st.st_rdev) return;  // the same terminal twice
    }
    NotedTerminal& t = noted[noted_count];
    if (::tcgetattr(fd, &t.original) != 0) return;
    t.fd = fd;
    t.device = st.st_rdev;
    t.raw = raw_mode_of(t.original);
    noted_count = noted_count + 1;
}

void note_display_fd(int fd) { display_fd = fd; }

void take_terminal() {
    held = 1;
    apply(true);
}

void release_terminal() {
    held = 0;
    apply(false);
    noted_count = 0;
    if (display_fd >= 0 && display_used && (cursor_hidden || cursor_shape != 0)) {
        write_all(display_fd, ecma48::CURSOR_AS_FOUND);
    }
    cursor_hidden = 0;
    cursor_shape = 0;
}

void give_terminal_back_from_signal() {
    const int saved = errno;
    apply(false);
    if (display_fd >= 0 && display_used) write_all(display_fd, ecma48::SCREEN_AS_FOUND);
    errno = saved;
}

void retake_terminal() {
    if (!held) return;
    const int saved = errno;
    apply(true);
    if (display_fd >= 0 && display_used) write_cursor_state();
    resumed = 1;
    errno = saved;
}

void note_display_used() { display_used = 1; }

void note_cursor(bool hidden, int shape) {
    cursor_hidden = hidden ? 1 : 0;
    cursor_shape = shape;
}

bool take_resumed() {
    if (resumed == 0) return false;
    resumed = 0;
    return true;
}

}  // namespace zarvell::platform::posix
