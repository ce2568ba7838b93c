#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace zarvell::testing {

// The game in a pseudo-terminal behind a real terminal emulator (libvterm),
// which answers the game's queries as a terminal would. What a person would
// see is read off the emulator's screen.
class PtyScreen {
public:
    // How long a wait goes on before it fails: far above what the slowest
    // answer takes on a loaded machine, and no cost to a test that passes.
    static constexpr std::chrono::milliseconds WAIT_LIMIT{20000};

    struct Options {
        int rows = 25;
        int columns = 80;
        std::string cwd;          // empty: a fresh temporary folder
        std::string preload;      // a library for LD_PRELOAD
        std::vector<std::string> env;  // "NAME=value" entries added
        // Lines to put on the screen before the game starts, with the cursor
        // left behind them (as a shell would leave it).
        std::string before;
        // Run the game through `sh -c` with this command line instead (for
        // redirections); "$GAME" stands for the binary.
        std::string shell_command;
        // Another program to run instead of the game (empty: the game).
        std::string program;
        // Whether the emulator takes its input as UTF-8.
        bool utf8 = true;
        // Whether the terminal answers the program's questions (where its
        // cursor stands, what it is); one that does not never answers.
        bool answers = true;
    };

    explicit PtyScreen(const Options& options);
    PtyScreen() : PtyScreen(Options{}) {}
    ~PtyScreen();
    PtyScreen(const PtyScreen&) = delete;
    PtyScreen& operator=(const PtyScreen&) = delete;

    void send(const std::string& bytes);
    // Bytes another program writes to the terminal meanwhile (a shell while
    // the game is stopped), as the emulator shows them.
    void write_as_another_program(const std::string& bytes) { feed(bytes.data(), bytes.size()); }
    // From now on the terminal's answers are held back, as on a slow link,
    // until they are released, all in one write: the count of bytes.
    void hold_answers() { holding_ = true; }
    std::size_t release_answers();
    // Resizes the emulator and the terminal, which signals the program.
    void resize(int columns, int rows);
    // Reads output for a while, feeding it to the emulator.
    void pump(std::chrono::milliseconds for_time);
    // Feeds the emulator what the program writes within the wait, in one
    // read at the most; false when its output has ended.
    bool read_output(std::chrono::milliseconds wait);
    // Pumps until the predicate holds or the timeout passes; true if it held.
    bool wait_until(const std::function<bool()>& done,
                    std::chrono::milliseconds timeout = WAIT_LIMIT);
    bool wait_for_text(const std::string& text,
                       std::chrono::milliseconds timeout = WAIT_LIMIT);
    // What the process has read so far, in bytes (its rchar).
    long bytes_read() const;
    // The process (or, started by a shell, the shell's child) waits for
    // input with no time limit (in a poll without a timeout): having read
    // what was sent, it has done all it will with it.
    bool waiting_for_input() const;
    // Pumps until the process has read `count` bytes more than `before` and
    // waits for input again, then takes in all it wrote meanwhile.
    bool wait_until_read(long before, std::size_t count,
                         std::chrono::milliseconds timeout = WAIT_LIMIT);
    // Pumps until the process waits for input with no time limit, then takes
    // in all it wrote before: past any pause of its own (a key sent now is
    // read, not dropped), it has drawn all it will until the next key.
    bool wait_until_idle(std::chrono::milliseconds timeout = WAIT_LIMIT) {
        return wait_until_read(bytes_read(), 0, timeout);
    }
    // Takes in all the process has written so far, without waiting.
    void take_written();
    // The process is stopped (by SIGSTOP or a stop of job control).
    bool stopped() const;
    // Waits for the process to end; its exit code, or -1 on a signal or timeout.
    int wait_exit(std::chrono::milliseconds timeout = WAIT_LIMIT);
    // The same while nothing of its output is read, as from a terminal whose
    // reader stopped.
    int wait_exit_unread(std::chrono::milliseconds timeout);
    // What the process has written so far, in bytes (its wchar).
    long bytes_written() const;
    bool exited() const { return exited_; }
    // The process has ended (a zombie, not yet waited for), or was waited for.
    bool ended() const;
    int pid() const { return pid_; }
    int master_fd() const { return master_; }

    std::string row(int r) const;          // 1-based, trailing blanks removed
    std::string screen_text() const;       // all rows joined by '\n'
    int cursor_row() const;                // 1-based
    int cursor_column() const;             // 1-based
    bool cursor_visible() const { return cursor_visible_; }
    int cursor_shape() const { return cursor_shape_; }  // libvterm's VTERM_PROP_CURSORSHAPE
    bool reverse_at(int r, int c) const;
    // The cell is in the terminal's default colours, foreground and background.
    bool default_colours_at(int r, int c) const;
    int bells() const { return bells_; }   // bells the emulator has rung
    std::string raw_output() const { return raw_; }
    // The terminal's settings as `stty -g` would print them (from the master).
    std::string terminal_settings() const;

private:
    void feed(const char* bytes, std::size_t n);
    int wait_end(std::chrono::milliseconds timeout, bool reading);
    long io_count(const std::string& key) const;
    static void on_output(const char* s, std::size_t len, void* user);

    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    int master_ = -1;
    int pid_ = -1;
    bool exited_ = false;
    int exit_status_ = 0;
    bool cursor_visible_ = true;
    int cursor_shape_ = 1;
    int bells_ = 0;
    std::string raw_;
    bool answers_ = true;
    bool holding_ = false;
    std::string held_;
    int rows_;
    int columns_;
public:
    // libvterm callbacks reach these.
    void set_cursor_visible(bool v) { cursor_visible_ = v; }
    void set_cursor_shape(int s) { cursor_shape_ = s; }
    void ring_bell() { ++bells_; }
};

}  // namespace zarvell::testing
