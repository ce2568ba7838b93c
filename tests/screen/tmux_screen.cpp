/*
 * Runs a script in a detached tmux window and reads the window back as text. Methods that act on
 * the window or query it go through run(), which starts one tmux client for the server named by
 * socket_ and returns what it prints. The constructor creates the folder, the window and the
 * options before it lets the script go, and the destructor ends the server before it removes the
 * folder. Nothing is cached: a reader asks tmux again at each call, so two calls may see different
 * screens.
 */
#include "screen/tmux_screen.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/run_binary.h"

namespace zarvell::screen {

namespace {

// Makes one shell word of any text: a quote inside closes the string, adds an escaped quote and
// opens it again, so it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
    std::string q = "'";
    for (const char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string output_of(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return out;
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
    return out;
}

// Together with the process id this keeps server names apart: the first two screens of one process
// end in -0 and -1.
int counter = 0;

}  // namespace

bool TmuxScreen::available() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

TmuxScreen::TmuxScreen(const Options& options) {
    socket_ = "zarvell-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    char folder[] = "/tmp/zarvell-tmux-XXXXXX";
    if (mkdtemp(folder) != nullptr) folder_ = folder;
    const std::string go = folder_ + "/.go";
    {
        // The block closes the stream, so the script is complete on disk before the go file can
        // release it.
        std::ofstream script(folder_ + "/.script");
        const std::string game = testing::artifact("ZARVELL_TEST_BINARY", ZARVELL_BINARY);
        script << "cd " << quoted(folder_) << "\n";
        // A game of another machine: the launcher, told the program by its environment.
        if (testing::under_qemu()) {
            const char* qemu = std::getenv("ZARVELL_TEST_QEMU");
            script << "export ZARVELL_TEST_QEMU=" << quoted(qemu != nullptr ? qemu : "") << " ZARVELL_TEST_LAUNCHED="
                   << quoted(game) << "\nGAME=" << quoted(testing::launcher()) << "\n";
        } else {
            script << "GAME=" << quoted(game) << "\n";
        }
        script << options.script << "\n";
    }
    // The script waits until the options are set: they hold for what the
    // window shows from then on.
    const std::string command = "while [ ! -e " + go + " ]; do sleep 0.02; done; exec sh " + folder_ + "/.script";
    // Quoted twice because two shells read it: the one popen starts strips the outer layer, the
    // one tmux starts strips the inner.
    run("new-session -d -s game -x " + std::to_string(options.columns) + " -y " + std::to_string(options.rows) +
        " " + quoted("sh -c " + quoted(command)));
    run("set-option -g status off");
    // Keeps the window and its last rows readable after the script has ended.
    run("set-option -g remain-on-exit on");
    run("set-window-option -g window-size manual");
    run(std::string("set-option -g alternate-screen ") + (options.alternate_screen ? "on" : "off"));
    std::ofstream{go};
}

TmuxScreen::~TmuxScreen() {
    run("kill-server");
    // Best effort: a folder left in the temporary directory harms no test.
    if (!folder_.empty() && std::system(("rm -rf " + quoted(folder_)).c_str()) != 0) {
    }
}

// Errors are discarded, so a failed command looks like one that printed nothing: callers get an
// empty string, and those that parse a number get 0 from atoi.
std::string TmuxScreen::run(const std::string& arguments) {
    // Its own server, even when the tests run inside a tmux of their own.
    return output_of("env -u TMUX tmux -L " + socket_ + " -f /dev/null " + arguments + " 2>/dev/null");
}

// Left unquoted so that the shell splits the names: "C-t Enter" sends two keys.
void TmuxScreen::keys(const std::string& names) { run("send-keys -t game " + names); }

// With -l tmux looks up no key names: "Enter" is typed as five letters.
void TmuxScreen::type(const std::string& text) { run("send-keys -t game -l " + quoted(text)); }

void TmuxScreen::resize(int columns, int rows) {
    run("resize-window -t game -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

std::vector<std::string> TmuxScreen::rows() {
    std::vector<std::string> rows;
    std::istringstream in(run("capture-pane -p -t game"));
    // A blank row gives npos, and npos + 1 wraps to 0, so the row becomes an empty string.
    for (std::string line; std::getline(in, line);) rows.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    return rows;
}

std::string TmuxScreen::row(int r) {
    const std::vector<std::string> all = rows();
    return r >= 1 && r <= static_cast<int>(all.size()) ? all[static_cast<std::size_t>(r - 1)] : std::string();
}

// tmux counts from 0 and row() from 1, hence the + 1.
int TmuxScreen::cursor_row() { return std::atoi(run("display-message -p -t game '#{cursor_y}'").c_str()) + 1; }

int TmuxScreen::cursor_column() { return std::atoi(run("display-message -p -t game '#{cursor_x}'").c_str()) + 1; }

int TmuxScreen::window_process() { return std::atoi(run("display-message -p -t game '#{pane_pid}'").c_str()); }

int TmuxScreen::child_of_window_process() {
    const std::string pid = std::to_string(window_process());
    // The kernel lists the child pids separated by spaces; the first is taken, and 0 is returned
    // when there is none.
    std::ifstream children("/proc/" + pid + "/task/" + pid + "/children");
    int child = 0;
    children >> child;
    return child;
}

std::string TmuxScreen::text() {
    std::string all;
    int r = 0;
    for (const std::string& line : rows()) all += std::to_string(++r) + "|" + line + "\n";
    return all;
}

bool TmuxScreen::wait_until(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    // One last look, for a condition that came true during the final sleep.
    return condition();
}

bool TmuxScreen::wait_for_text(const std::string& text) {
    // The text must lie within one row: a match broken by wrapping is not found, nor are blanks at
    // a row's end, which rows() strips.
    return wait_until([&] {
        for (const std::string& line : rows()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    });
}

}  // namespace zarvell::screen
