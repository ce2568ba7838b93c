#include "platform/posix/terminal_modes.h"

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace zarvell::platform::posix {

namespace {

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

void write_all(int fd, const char* bytes) {
    std::size_t left = std::strlen(bytes);
    while (left > 0) {
        const ssize_t n = ::write(fd, bytes, left);
        if (n > 0) {
            bytes += n;
            left -= static_cast<std::size_t>(n);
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
    // "\x1b[N q" with N the shape, then hidden if it was.
    char shape[] = "\x1b[0 q";
    shape[2] = static_cast<char>('0' + cursor_shape % 10);
    if (cursor_shape != 0) write_all(display_fd, shape);
    if (cursor_hidden) write_all(display_fd, "\x1b[?25l");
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
        write_all(display_fd, "\x1b[0 q\x1b[?25h");
    }
    cursor_hidden = 0;
    cursor_shape = 0;
}

void give_terminal_back_from_signal() {
    const int saved = errno;
    apply(false);
    // The scroll region is reset between the saved and restored cursor, so
    // the cursor stays where the output left it.
    if (display_fd >= 0 && display_used) write_all(display_fd, "\x1b" "7" "\x1b[r" "\x1b" "8" "\x1b[0 q\x1b[?25h");
    errno = saved;
}

void retake_terminal() {
    if (!held) return;
    const int saved = errno;
    apply(true);
    if (display_fd >= 0 && display_used) write_cursor_state();
    errno = saved;
}

void note_display_used() { display_used = 1; }

void note_cursor(bool hidden, int shape) {
    cursor_hidden = hidden ? 1 : 0;
    cursor_shape = shape;
}

}  // namespace zarvell::platform::posix
