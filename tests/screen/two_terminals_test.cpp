// Keys typed on one terminal, the game drawn on another: the drawn one is
// not asked anything, since its answers would be awaited on the keys'
// terminal and left in its own input for whoever reads it next.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/pty_screen.h"

namespace zarvell::testing {
namespace {

// The terminal drawn on, played by the test: it takes what is written and
// answers a cursor position question as a terminal would.
class DrawnTerminal {
public:
    DrawnTerminal() {
        winsize ws{};
        ws.ws_row = 25;
        ws.ws_col = 80;
        if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) master_ = slave_ = -1;
    }
    ~DrawnTerminal() {
        if (slave_ >= 0) close(slave_);
        if (master_ >= 0) close(master_);
    }
    DrawnTerminal(const DrawnTerminal&) = delete;
    DrawnTerminal& operator=(const DrawnTerminal&) = delete;

    bool ok() const { return slave_ >= 0; }
    std::string name() const { return ttyname(slave_); }
    const std::string& shown() const { return shown_; }

    // Takes output until the text shows, meanwhile answering questions.
    bool wait_for(const std::string& text) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (shown_.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() >= end) return false;
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            char buf[4096];
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n <= 0) return false;
            const std::size_t from = shown_.size() < 3 ? 0 : shown_.size() - 3;
            shown_.append(buf, static_cast<std::size_t>(n));
            for (std::size_t at = from; (at = shown_.find("\x1b[6n", at)) != std::string::npos; at += 4) {
                const std::string answer = "\x1b[25;1R";
                if (write(master_, answer.data(), answer.size()) < 0) return false;
            }
        }
        return true;
    }

    // Bytes waiting in its input, unread.
    int unread() const {
        int n = -1;
        ioctl(slave_, FIONREAD, &n);
        return n;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string shown_;
};

TEST(TwoTerminals, TheTerminalDrawnOnIsNotAskedAndKeepsNoAnswer) {
    DrawnTerminal drawn;
    ASSERT_TRUE(drawn.ok());
    PtyScreen::Options options;
    options.shell_command = "exec \"$GAME\" >" + drawn.name();
    PtyScreen keys(options);
    ASSERT_TRUE(drawn.wait_for("enter amount of tickets? "));
    keys.send("12\x03");
    ASSERT_TRUE(drawn.wait_for("Hit any key to return to system"));
    // The keys typed before the pause is over are dropped: a key until one counts.
    int exit_code = -1;
    for (int i = 0; i < 50 && !keys.exited(); ++i) {
        keys.send("k");
        exit_code = keys.wait_exit(std::chrono::milliseconds(200));
    }
    EXPECT_EQ(exit_code, 0);
    EXPECT_NE(drawn.shown().find("12*Break*"), std::string::npos);
    EXPECT_EQ(drawn.shown().find("\x1b[6n"), std::string::npos) << "asked the terminal drawn on";
    EXPECT_EQ(drawn.unread(), 0) << "an answer left in the input of the terminal drawn on";
}

}  // namespace
}  // namespace zarvell::testing
