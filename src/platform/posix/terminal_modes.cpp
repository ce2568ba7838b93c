#include "platform/posix/terminal_modes.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <string_view>

#include "platform/bytes.h"
#include "platform/posix/monotonic_clock.h"
#include "platform/posix/signal_state.h"
#include "platform/posix/signal_write.h"
#include "platform/posix/system_calls.h"
#include "platform/posix/write_all.h"
#include "platform/terminal/ecma48.h"

namespace zarvell::platform::posix {

namespace {

namespace ecma48 = terminal::ecma48;

// How long an end waits for the answers the terminal still owes.
constexpr int OUTSTANDING_ANSWER_WAIT_MS = 100;

template <std::size_t N>
std::string_view kept_in_use(const KeptBytes<N> (&kept)[2], std::sig_atomic_t in_use) {
    const KeptBytes<N>& k = kept[in_use];
    return {k.bytes.data(), k.size};
}

// Longer than any that is noted; cut rather than lost.
template <std::size_t N>
void keep(KeptBytes<N> (&kept)[2], volatile std::sig_atomic_t& in_use, std::string_view bytes) {
    const int spare = 1 - in_use;
    KeptBytes<N>& k = kept[spare];
    k.size = bytes.copy(k.bytes.data(), k.bytes.size());
    in_use = spare;
}

std::string_view current_hand_back() { return kept_in_use(signal_state.hand_back, signal_state.hand_back_in_use); }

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
        if (system_calls().poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) break;
        char buf[256];
        const ssize_t n = system_calls().read(t.fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // 0: an end-of-file character, which types nothing
        for (ssize_t i = 0; i < n; ++i) lines += as_typed(buf[i], t.original.c_iflag);
    }
    return lines;
}

// The terminal that is gone takes nothing more; what it refuses is lost.
void write_text(int fd, std::string_view bytes) {
    write_all(fd, bytes_of(bytes));
}

// Async-signal-safe. The terminal is the controlling one and the shell has
// put another job in its foreground: the game is a stopped or background
// job. Its modes are then the shell's, and setting them would stop the game
// again (SIGTTOU) instead of letting a signal end it. Any other descriptor,
// a terminal that is gone included, is the program's own.
bool someone_elses(int fd) {
    if (fd < 0) return false;
    const pid_t foreground = system_calls().tcgetpgrp(fd);
    return foreground > 0 && foreground != system_calls().getpgrp();
}

// TCSANOW: what was typed stays to be read. Raw mode is asked for even in
// the background, so that a continue there (bg) stops the game again, as
// the terminal does, until fg; the modes as found are given back only to a
// terminal that is still the program's.
void apply(bool raw) {
    for (int i = 0; i < signal_state.noted_count; ++i) {
        const NotedTerminal& t = signal_state.noted[i];
        if (raw || !someone_elses(t.fd)) system_calls().tcsetattr(t.fd, TCSANOW, raw ? &t.raw : &t.original);
    }
}

void write_cursor_state(SignalWrite& out) {
    // The terminal's shape sequence with the shape's digit in place of its
    // 0, then hidden if it was: nothing is built that could allocate.
    std::array<char, ecma48::TERMINAL_SHAPE_CURSOR.size()> shape{};
    ecma48::TERMINAL_SHAPE_CURSOR.copy(shape.data(), shape.size());
    shape[ecma48::CSI.size()] = static_cast<char>('0' + signal_state.cursor_shape % 10);
    if (signal_state.cursor_shape != ecma48::TERMINAL_SHAPE) out.write({shape.data(), shape.size()});
    if (signal_state.cursor_hidden) out.write(ecma48::HIDE_CURSOR);
}

// Async-signal-safe. The terminal's size now is not the one the take-back
// was made for (both known).
bool resized_since(const TakeBack& kept) {
    winsize now{};
    if (kept.columns <= 0 || kept.rows <= 0) return false;
    if (system_calls().ioctl(signal_state.display_fd, TIOCGWINSZ, &now) != 0) return false;
    return now.ws_col != kept.columns || now.ws_row != kept.rows;
}

bool display_to_give_back() {
    return signal_state.display_fd >= 0 && signal_state.display_used && !someone_elses(signal_state.display_fd);
}

// Async-signal-safe. The answers still to come are read and dropped, each
// ending in the report's final byte, for a short while at most: a terminal
// that has not answered by then will not. Read while the terminal is still
// raw, so that it does not echo them.
void drop_outstanding_answers() {
    const int fd = signal_state.answers_fd;
    int left = signal_state.answers_outstanding;
    signal_state.answers_outstanding = 0;
    if (fd < 0 || left <= 0 || someone_elses(fd)) return;
    const std::int64_t end = monotonic_ms() + OUTSTANDING_ANSWER_WAIT_MS;
    for (std::int64_t now = monotonic_ms(); left > 0 && now < end; now = monotonic_ms()) {
        pollfd p{fd, POLLIN, 0};
        if (system_calls().poll(&p, 1, static_cast<int>(end - now)) <= 0 || !(p.revents & POLLIN)) continue;
        char buf[64];
        const ssize_t n = system_calls().read(fd, buf, sizeof buf);
        if (n == 0 || (n < 0 && errno != EINTR)) return;
        for (ssize_t i = 0; i < n; ++i) left -= buf[i] == ecma48::REPORT_FINAL ? 1 : 0;
    }
}

}  // namespace

void note_terminal(int fd) {
    if (fd < 0 || system_calls().isatty(fd) != 1 || signal_state.noted_count >= NOTED_TERMINALS) return;
    struct stat st{};
    if (system_calls().fstat(fd, &st) != 0) return;
    for (int i = 0; i < signal_state.noted_count; ++i) {
        if (signal_state.noted[i].device == st.st_rdev) return;  // the same terminal twice
    }
    NotedTerminal& t = signal_state.noted[signal_state.noted_count];
    if (system_calls().tcgetattr(fd, &t.original) != 0) return;
    t.fd = fd;
    t.device = st.st_rdev;
    t.raw = raw_mode_of(t.original);
    signal_state.noted_count = signal_state.noted_count + 1;
}

void note_display_fd(int fd) { signal_state.display_fd = fd; }

std::string take_terminal(int keys_fd) {
    std::string typed;
    for (int i = 0; i < signal_state.noted_count; ++i) {
        if (signal_state.noted[i].fd == keys_fd) typed = read_typed_ahead(signal_state.noted[i]);
    }
    signal_state.held = 1;
    apply(true);
    return typed;
}

void release_terminal() {
    drop_outstanding_answers();
    signal_state.held = 0;
    apply(false);
    signal_state.noted_count = 0;
    // What the display did not give back itself (it gives back at its end).
    if (display_to_give_back()) write_text(signal_state.display_fd, current_hand_back());
    note_hand_back({});
    note_take_back({}, 0, 0);
    signal_state.cursor_hidden = 0;
    signal_state.cursor_shape = 0;
}

void give_terminal_back_from_signal() {
    const int saved = errno;
    drop_outstanding_answers();
    apply(false);
    if (display_to_give_back()) {
        SignalWrite out(signal_state.display_fd);
        out.write(ecma48::WHOLE_SCREEN_SCROLLS);
        out.write(current_hand_back());
    }
    errno = saved;
}

void retake_terminal() {
    if (!signal_state.held) return;
    const int saved = errno;
    apply(true);
    if (display_to_give_back()) {
        SignalWrite out(signal_state.display_fd);
        const TakeBack& kept = signal_state.take_back[signal_state.take_back_in_use];
        if (resized_since(kept)) note_resized();
        else out.write({kept.bytes.data(), kept.size});
        write_cursor_state(out);
    }
    signal_state.resumed = 1;
    signal_state.resumes = signal_state.resumes + 1;
    errno = saved;
}

void note_display_used() { signal_state.display_used = 1; }

void note_hand_back(std::string_view bytes) { keep(signal_state.hand_back, signal_state.hand_back_in_use, bytes); }

void note_take_back(std::string_view bytes, int columns, int rows) {
    // Both halves change at once as the bytes do: the handler reads the copy
    // in use, which holds the size with the bytes.
    const int spare = 1 - signal_state.take_back_in_use;
    signal_state.take_back[spare].columns = columns;
    signal_state.take_back[spare].rows = rows;
    keep(signal_state.take_back, signal_state.take_back_in_use, bytes);
}

void note_cursor(bool hidden, int shape) {
    signal_state.cursor_hidden = hidden ? 1 : 0;
    signal_state.cursor_shape = shape;
}

void note_answers_outstanding(int fd, int count) {
    signal_state.answers_fd = fd;
    signal_state.answers_outstanding = count;
}

int resumes() { return signal_state.resumes; }

void note_resized() { signal_state.resizes = signal_state.resizes + 1; }

int resizes() { return signal_state.resizes; }

}  // namespace zarvell::platform::posix
