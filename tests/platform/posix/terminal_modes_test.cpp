// Taking a terminal that keys were typed on while it was still cooked: the
// keys keep their order and their meaning, whatever input translations the
// terminal had on.
#include "platform/posix/terminal_modes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/one_thread.h"

namespace zarvell::platform::posix {
namespace {

class CookedPty {
public:
    explicit CookedPty(tcflag_t translations) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
        termios t{};
        tcgetattr(slave_, &t);
        t.c_lflag |= ICANON;
        t.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        t.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
        t.c_iflag |= translations;
        tcsetattr(slave_, TCSANOW, &t);
    }
    ~CookedPty() {
        if (slave_ >= 0) close(slave_);
        if (master_ >= 0) close(master_);
    }
    CookedPty(const CookedPty&) = delete;
    CookedPty& operator=(const CookedPty&) = delete;

    bool ok() const { return slave_ >= 0; }
    int slave() const { return slave_; }

    int master() const { return master_; }

    void type(const std::string& keys) {
        ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
        // The terminal takes the keys in a moment of its own.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    // What raw mode reads without waiting.
    std::string readable() const {
        std::string got;
        pollfd p{slave_, POLLIN, 0};
        while (poll(&p, 1, 50) > 0) {
            char buf[64];
            const ssize_t n = read(slave_, buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, static_cast<std::size_t>(n));
        }
        return got;
    }

private:
    int master_ = -1;
    int slave_ = -1;
};

TEST(TerminalModes, KeysTypedBeforeTheTerminalIsTakenKeepTheirMeaningAndOrder) {
    const struct {
        const char* what;
        tcflag_t translations;
        std::string typed;
        std::string lines;  // the complete lines, as typed
        std::string rest;   // the line still being typed, read in raw mode
    } cases[] = {
        {"Enter made LF", ICRNL, "3\r", "3\r", ""},
        {"two lines and a partial one", ICRNL, "x\r2\r1", "x\r2\r", "1"},
        {"CR and LF swapped", ICRNL | INLCR, "a\nb\r", "a\nb\r", ""},
        {"CR ignored: only LF ends a line", IGNCR, "a\rb\n", "ab\n", ""},
        {"CR ignored before it could become LF: an LF is an LF", ICRNL | IGNCR, "a\rb\n", "ab\n", ""},
        {"no translation", 0, "5\n", "5\n", ""},
    };
    for (const auto& c : cases) {
        CookedPty pty(c.translations);
        ASSERT_TRUE(pty.ok());
        pty.type(c.typed);
        note_terminal(pty.slave());
        EXPECT_EQ(take_terminal(pty.slave()), c.lines) << c.what;
        EXPECT_EQ(pty.readable(), c.rest) << c.what;
        release_terminal();
    }
}

TEST(TerminalModes, ATerminalFoundNotCanonicalHasItsKeysReadAheadAsTyped) {
    CookedPty pty(ICRNL);
    ASSERT_TRUE(pty.ok());
    termios t{};
    tcgetattr(pty.slave(), &t);
    t.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    tcsetattr(pty.slave(), TCSANOW, &t);
    pty.type("7\r");
    note_terminal(pty.slave());
    EXPECT_EQ(take_terminal(pty.slave()), "7\r");
    EXPECT_EQ(pty.readable(), "");
    release_terminal();
}

// An answer the terminal still owes at the end would reach the shell as
// typed text: the end waits for it a little and drops it, and gives up soon
// on one that never comes.
TEST(TerminalModes, AnEndDropsTheAnswersTheTerminalStillOwes) {
    ZARVELL_SKIP_WITHOUT_SECOND_THREAD();
    const struct {
        const char* what;
        bool answered;
        bool by_signal;  // the end a signal's handler makes
    } cases[] = {
        {"the answer comes late", true, false},
        {"no answer comes", false, false},
        {"the answer comes late to a signal's end", true, true},
    };
    for (const auto& c : cases) {
        CookedPty pty(ICRNL);
        ASSERT_TRUE(pty.ok());
        note_terminal(pty.slave());
        take_terminal(pty.slave());
        note_answers_outstanding(pty.slave(), 1);
        std::thread terminal([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            const std::string answer = "\x1b[5;1R";
            if (c.answered) {
                EXPECT_EQ(write(pty.master(), answer.data(), answer.size()), 6);
            }
        });
        const auto before = std::chrono::steady_clock::now();
        if (c.by_signal) give_terminal_back_from_signal();
        else release_terminal();
        const auto took = std::chrono::steady_clock::now() - before;
        if (c.by_signal) release_terminal();
        terminal.join();
        pty.type("\r");
        EXPECT_EQ(pty.readable(), "\n") << c.what;
        EXPECT_LT(took, std::chrono::milliseconds(1000)) << c.what;
    }
}

}  // namespace
}  // namespace zarvell::platform::posix
