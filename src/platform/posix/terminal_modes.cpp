#include "platform/posix/terminal_modes.h"

#include <poll.h>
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

// Two copies: the one in use stays whole while the other is written, and the
// switch is one store, so a handler never sees half of a change.
struct HandBack {
    std::array<char, 128> bytes{};
    std::size_t size = 0;
};
HandBack hand_back[2];
volatile std::sig_atomic_t hand_back_in_use = 0;

std::string_view current_hand_back() {
    const HandBack& h = hand_back[hand_back_in_use];
    return {h.bytes.data(), h.size};
}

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

// A byte of a cooked line as it was typed, the input translations undone
// (the terminal turns CR into LF, and LF into CR, before anything else).
char as_typed(char c, tcflag_t iflag) {
    if (c == '\n' && (iflag & ICRNL) && !(iflag & IGNCR)) return '\r';
    if (c == '\r' && (iflag & INLCR) && (iflag & (ICRNL | IGNCR))) return '\n';
    return c;
}

// What a terminal holds that can be read without waiting: in canonical mode
// only complete lines (one a read), a line still being typed stays.
std::string read_typed_ahead(const NotedTerminal& t) {
    std::string lines;
    for (;;) {
        pollfd p{t.fd, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) break;
        char buf[256];
        const ssize_t n = ::read(t.fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // 0: an end-of-file character, which types nothing
        for (ssize_t i = 0; i < n; ++i) lines += as_typed(buf[i], t.original.c_iflag);
    }
    return lines;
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

// TCSANOW: what was typed stays to be read.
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

std::string take_terminal(int keys_fd) {
    std::string typed;
    for (int i = 0; i < noted_count; ++i) {
        if (noted[i].fd == keys_fd) typed = read_typed_ahead(noted[i]);
    }
    held = 1;
    apply(true);
    return typed;
}

void release_terminal() {
    held = 0;
    apply(false);
    noted_count = 0;
    // What the display did not give back itself (it gives back at its end).
    if (display_fd >= 0 && display_used) write_all(display_fd, current_hand_back());
    note_hand_back({});
    cursor_hidden = 0;
    cursor_shape = 0;
}

void give_terminal_back_from_signal() {
    const int saved = errno;
    apply(false);
    if (display_fd >= 0 && display_used) {
        write_all(display_fd, ecma48::WHOLE_SCREEN_SCROLLS);
        write_all(display_fd, current_hand_back());
    }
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

void note_hand_back(std::string_view bytes) {
    const int spare = 1 - hand_back_in_use;
    HandBack& h = hand_back[spare];
    // Longer than any hand-back; cut rather than lost.
    h.size = bytes.copy(h.bytes.data(), h.bytes.size());
    hand_back_in_use = spare;
}

void note_cursor(bool hidden, int shape) {
    cursor_hidden = hidden ? 1 : 0;
    cursor_shape = shape;
}

}  // namespace zarvell::platform::posix
