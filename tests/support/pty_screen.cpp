/*
 * Runs a program on the slave side of a pseudo-terminal and mirrors what it writes in a libvterm
 * emulator, so that a test can send keys and look at the resulting screen. The constructor forks
 * the child; the parent keeps the master descriptor. Output goes through feed, which logs the raw
 * bytes and hands them to libvterm, and libvterm calls back from there with cursor changes, bells
 * and answers to queries. There is no reader thread: the screen stays as it was until a pump, a
 * wait or take_written reads the master. Whether the program has caught up is judged from its
 * entries in /proc.
 */
#include "support/pty_screen.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

#include "support/default_signals.h"
#include "support/run_binary.h"
#include "support/temp_files.h"

namespace zarvell::testing {

namespace {

// Runs inside vterm_input_write, so these cached values are as fresh as the last bytes fed.
// Returning 1 tells libvterm that the property was handled.
int on_settermprop(VTermProp prop, VTermValue* val, void* user) {
    auto* self = static_cast<PtyScreen*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->set_cursor_visible(val->boolean != 0);
    if (prop == VTERM_PROP_CURSORSHAPE) self->set_cursor_shape(val->number);
    return 1;
}

int on_bell(void* user) {
    static_cast<PtyScreen*>(user)->ring_bell();
    return 1;
}

// Value-initialised, so the events without a handler stay null and libvterm passes over them.
VTermScreenCallbacks screen_callbacks() {
    VTermScreenCallbacks cb{};
    cb.settermprop = on_settermprop;
    cb.bell = on_bell;
    return cb;
}

// libvterm keeps the pointer it is given, not a copy, so the table has static storage and outlives
// the screens that share it.
const VTermScreenCallbacks callbacks = screen_callbacks();

}  // namespace

void PtyScreen::on_output(const char* s, std::size_t len, void* user) {
    // The emulator's answers (a cursor position report, say) go back to the game.
    auto* self = static_cast<PtyScreen*>(user);
    // A mute terminal drops the answer here, before holding is considered, so held_ stays empty
    // too.
    if (!self->answers_) return;
    if (self->holding_) {
        self->held_.append(s, len);
        return;
    }
    self->send(std::string(s, len));
}

std::size_t PtyScreen::release_answers() {
    holding_ = false;
    // The exchange empties held_, so a second release without new answers sends nothing and
    // returns 0.
    const std::string held = std::exchange(held_, {});
    send(held);
    return held.size();
}

PtyScreen::PtyScreen(const Options& options)
    : answers_(options.answers), rows_(options.rows), columns_(options.columns) {
    vt_ = vterm_new(rows_, columns_);
    vterm_set_utf8(vt_, options.utf8 ? 1 : 0);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_screen_enable_altscreen(screen_, 1);  // as terminals have
    vterm_screen_reset(screen_, 1);
    vterm_output_set_callback(vt_, &PtyScreen::on_output, this);
    // Fed before the fork, so this text is on the screen ahead of the program's first byte; it
    // also counts in raw_output.
    if (!options.before.empty()) feed(options.before.data(), options.before.size());

    const std::string cwd = options.cwd.empty() ? make_temp_dir() : options.cwd;
    const std::string program = options.program.empty() ? artifact("ZARVELL_TEST_BINARY", ZARVELL_BINARY) : options.program;
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows_);
    ws.ws_col = static_cast<unsigned short>(columns_);
    // The child gets the slave as its controlling terminal and as descriptors 0 to 2, with the
    // window size already set, so its first size query agrees with the emulator.
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
        if (chdir(cwd.c_str()) != 0) _exit(120);
        // putenv keeps the pointer itself; the strings belong to options, which the child's copy
        // of memory holds until the exec.
        for (const std::string& e : options.env) putenv(const_cast<char*>(e.c_str()));
        // Comes after the env entries, so options.preload wins over an entry of the same name.
        if (!options.preload.empty()) setenv(preload_variable(), options.preload.c_str(), 1);
        give_signals_their_defaults();
        if (!options.shell_command.empty()) {
            // The launcher starts the program it is told in its environment,
            // so that "$GAME" stays one word.
            if (under_qemu()) setenv("ZARVELL_TEST_LAUNCHED", program.c_str(), 1);
            setenv("GAME", under_qemu() ? launcher() : program.c_str(), 1);
            execl("/bin/sh", "sh", "-c", options.shell_command.c_str(), static_cast<char*>(nullptr));
        } else if (under_qemu()) {
            execl(launcher(), launcher(), program.c_str(), static_cast<char*>(nullptr));
        } else {
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        }
        // Reached when an exec failed. _exit keeps the child from running the test process's exit
        // handlers or flushing its buffers a second time; 121 tells this apart from 120, a failed
        // chdir.
        _exit(121);
    }
}

PtyScreen::~PtyScreen() {
    // Once the child has been reaped its number may belong to another process, and kill with -1
    // would signal every process it may, so both cases are kept out. The waitpid after the kill
    // leaves no zombie.
    if (!exited_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    vterm_free(vt_);
}

void PtyScreen::feed(const char* bytes, std::size_t n) {
    raw_.append(bytes, n);
    vterm_input_write(vt_, bytes, n);
}

// The emulator changes first, so a redraw prompted by the signal from TIOCSWINSZ is fed to a
// screen that already has the new size. row and screen_text take their bounds from rows_ and
// columns_.
void PtyScreen::resize(int columns, int rows) {
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(vt_, rows_, columns_);
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows_);
    ws.ws_col = static_cast<unsigned short>(columns_);
    ioctl(master_, TIOCSWINSZ, &ws);
}

// A write to the terminal may take part of the bytes, so the loop goes on from where it stopped. A
// failed write ends it without a report to the caller.
void PtyScreen::send(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
}

// True on a timeout as well: it means that the output has not ended, not that something arrived.
// On Linux, reading a master whose slave is closed fails with EIO, so a negative count is an
// ordinary end here.
bool PtyScreen::read_output(std::chrono::milliseconds wait) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(wait.count())) <= 0) return true;
    char buf[4096];
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) return false;
    feed(buf, static_cast<std::size_t>(n));
    return true;
}

void PtyScreen::pump(std::chrono::milliseconds for_time) {
    const auto end = std::chrono::steady_clock::now() + for_time;
    for (;;) {
        // The cast cuts off fractions: with 0.6 ms left the count is 0 and pump returns.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return;
        // The short sleep keeps callers that pump in a loop, such as wait_until, from spinning
        // once the output has ended.
        if (!read_output(left)) {
            // The slave side closed: the process has ended or is ending.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return;
        }
    }
}

// The predicate is tested before the clock, so one that already holds succeeds even with a zero
// timeout, and it is tested once more after the last pump.
bool PtyScreen::wait_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        pump(std::chrono::milliseconds(10));
    }
    return true;
}

bool PtyScreen::wait_for_text(const std::string& text, std::chrono::milliseconds timeout) {
    // Text that runs over a row's end matches only with the '\n' in it, and blanks at a row's end
    // are gone.
    return wait_until([&] { return screen_text().find(text) != std::string::npos; }, timeout);
}

long PtyScreen::io_count(const std::string& wanted) const {
    std::ifstream io("/proc/" + std::to_string(pid_) + "/io");
    std::string key;
    long value = 0;
    // A line reads like "rchar: 1234", and the extraction leaves the colon on the key, which is
    // why callers pass "rchar:" with it. An unreadable file or an absent key gives -1.
    while (io >> key >> value) {
        if (key == wanted) return value;
    }
    return -1;
}

long PtyScreen::bytes_read() const { return io_count("rchar:"); }

long PtyScreen::bytes_written() const { return io_count("wchar:"); }

namespace {

// The system call the process is blocked in, with its arguments: poll (7)
// with a timeout of -1, or ppoll (271) with no timeout at all.
bool polls_for_ever(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    std::string line;
    if (!std::getline(in, line)) return false;
    std::istringstream words(line);
    long number = -1;
    std::string fds, count, timeout;
    // A process that is not blocked shows the word "running" in place of a number, so the
    // extraction fails and it counts as not waiting.
    if (!(words >> number >> fds >> count >> timeout)) return false;
    // The timeout is an int in a 64-bit register, so -1 may show with its upper half clear or set.
    // For ppoll the third argument is a pointer, and null means no limit.
    if (number == 7) return timeout == "0xffffffff" || timeout == "0xffffffffffffffff";
    if (number == 271) return timeout == "0x0";
    return false;
}

}  // namespace

bool PtyScreen::waiting_for_input() const {
    if (polls_for_ever(pid_)) return true;
    // Started by a shell that waits for it: the game is the shell's child.
    std::ifstream children("/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) + "/children");
    for (int child = 0; children >> child;) {
        if (polls_for_ever(child)) return true;
    }
    return false;
}

bool PtyScreen::wait_until_read(long before, std::size_t count, std::chrono::milliseconds timeout) {
    // With 100 bytes read before and 3 sent, the count must reach 103. The count alone would pass
    // while the program still works on the input, and the waiting alone would pass before it has
    // woken to read it.
    const long wanted = before + static_cast<long>(count);
    if (!wait_until([&] { return bytes_read() >= wanted && waiting_for_input(); }, timeout)) return false;
    // All it wrote before it began to wait is there to be read now.
    take_written();
    return true;
}

void PtyScreen::take_written() {
    for (;;) {
        // A zero timeout makes poll a mere check, so the loop drains what is there and returns at
        // the first moment nothing is.
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0) return;
        char buf[4096];
        const ssize_t n = read(master_, buf, sizeof buf);
        if (n <= 0) return;
        feed(buf, static_cast<std::size_t>(n));
    }
}

bool PtyScreen::stopped() const {
    // The state follows the name, which is in parentheses and may hold any.
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string stat;
    std::getline(in, stat);
    // Searching from the right passes any parenthesis inside the name. In "42 (sh) T 1" the last
    // one is at index 6, so the state is at index 8.
    const std::size_t name_end = stat.rfind(')');
    return name_end != std::string::npos && name_end + 2 < stat.size() && stat[name_end + 2] == 'T';
}

int PtyScreen::wait_exit(std::chrono::milliseconds timeout) { return wait_end(timeout, true); }

int PtyScreen::wait_exit_unread(std::chrono::milliseconds timeout) { return wait_end(timeout, false); }

bool PtyScreen::ended() const {
    if (exited_) return true;
    siginfo_t info{};
    // WNOWAIT: wait_end still reaps it and takes its status.
    return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_;
}

// With reading false the terminal's buffer may fill and block the program's writes, which is what
// such a test wants to see. On a timeout the process is left running, and the destructor kills it.
int PtyScreen::wait_end(std::chrono::milliseconds timeout, bool reading) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!exited_) {
        if (reading) pump(std::chrono::milliseconds(10));
        else std::this_thread::sleep_for(std::chrono::milliseconds(10));
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // The process is reaped now, so later calls skip the loop and answer from the stored
            // status, and the destructor leaves its number alone.
            exited_ = true;
            exit_status_ = status;
            // Takes in last output that was still in the terminal's buffer when the process ended.
            if (reading) pump(std::chrono::milliseconds(20));
            break;
        }
        if (std::chrono::steady_clock::now() >= end) return -1;
    }
    return WIFEXITED(exit_status_) ? WEXITSTATUS(exit_status_) : -1;
}

std::string PtyScreen::row(int r) const {
    std::string s;
    for (int c = 0; c < columns_; ++c) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{r - 1, c}, &cell);
        // Just the cell's first code point is used; combining marks after it are left out. An
        // empty cell holds 0 and becomes a blank, which keeps columns aligned.
        const uint32_t ch = cell.chars[0];
        if (ch == 0) s += ' ';
        else if (ch < 0x80) s += static_cast<char>(ch);
        else if (ch < 0x800) {
            // Two bytes of UTF-8: U+00E9 gives C3 A9.
            s += static_cast<char>(0xC0 | (ch >> 6));
            s += static_cast<char>(0x80 | (ch & 0x3F));
        } else {
            // Three bytes: the line-drawing U+2500 gives E2 94 80.
            s += static_cast<char>(0xE0 | (ch >> 12));
            s += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (ch & 0x3F));
        }
    }
    // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole string is
    // erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

std::string PtyScreen::screen_text() const {
    std::string s;
    for (int r = 1; r <= rows_; ++r) s += row(r) + '\n';
    return s;
}

int PtyScreen::cursor_row() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    // libvterm counts from 0, the tests from 1.
    return pos.row + 1;
}

int PtyScreen::cursor_column() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.col + 1;
}

bool PtyScreen::reverse_at(int r, int c) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{r - 1, c - 1}, &cell);
    return cell.attrs.reverse != 0;
}

bool PtyScreen::default_colours_at(int r, int c) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{r - 1, c - 1}, &cell);
    // The macros test a mark in the colour's type, not its RGB value, so an explicitly set colour
    // that looks the same does not count.
    return VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) && VTERM_COLOR_IS_DEFAULT_BG(&cell.bg);
}

std::string PtyScreen::terminal_settings() const {
    termios t{};
    // Master and slave share one set of settings, so this sees what the program set on its side.
    // The string serves for comparing the state before and after a run.
    if (tcgetattr(master_, &t) != 0) return "unknown";
    std::string s = std::to_string(t.c_iflag) + ':' + std::to_string(t.c_oflag) + ':' +
                    std::to_string(t.c_cflag) + ':' + std::to_string(t.c_lflag);
    for (int i = 0; i < NCCS; ++i) s += ':' + std::to_string(t.c_cc[i]);
    return s;
}

}  // namespace zarvell::testing
