#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace zarvell::screen {

// A terminal emulator that resizes: a window of tmux on a server of its own,
// with no client attached, its size set from here. `script` runs in sh in
// the window once the options are set, in a fresh folder of its own; "$GAME"
// stands for the game's binary.
class TmuxScreen {
public:
    struct Options {
        int columns = 80;
        int rows = 25;
        bool alternate_screen = true;
        std::string script;
    };

    static bool available();
    explicit TmuxScreen(const Options& options);
    ~TmuxScreen();
    TmuxScreen(const TmuxScreen&) = delete;
    TmuxScreen& operator=(const TmuxScreen&) = delete;

    // Keys as tmux names them ("C-t", "Enter"), or text typed as it is.
    void keys(const std::string& names);
    void type(const std::string& text);
    void resize(int columns, int rows);

    // The visible rows, 1-based; row(r) without trailing blanks.
    std::vector<std::string> rows();
    std::string row(int r);
    int cursor_row();
    int cursor_column();
    std::string text();  // the rows, one a line, for failure messages
    // The process the window runs, and its child.
    int window_process();
    int child_of_window_process();

    // Waits up to thirty seconds for the condition (tmux is slow to ask on a
    // loaded machine; a test that passes does not wait for the limit).
    bool wait_until(const std::function<bool()>& condition);
    bool wait_for_text(const std::string& text);

private:
    std::string run(const std::string& arguments);

    std::string socket_;
    std::string folder_;
};

}  // namespace zarvell::screen
