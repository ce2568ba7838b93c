// The game writing to a terminal whose reader stopped: the kernel's buffer
// fills and every write waits. A signal that ends the game must end it all
// the same, though the bytes that give the screen back cannot be taken.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "support/pty_screen.h"
#include "support/run_binary.h"
#include "support/temp_files.h"

namespace zarvell::testing {
namespace {

using std::chrono::milliseconds;

// The system call the process is in: write (1) or writev (20) on x86-64,
// as the kernel shows it (under qemu-user, qemu's own write for the game's).
bool blocked_in_write(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    return static_cast<bool>(in >> number) && (number == 1 || number == 20);
}

// Pumps nothing: true once the process has written and then waits in a
// write that the full buffer does not take.
bool stuck_writing(const PtyScreen& s) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    long before = s.bytes_written();
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(milliseconds(300));
        const long now = s.bytes_written();
        if (now > 0 && now == before && blocked_in_write(s.pid())) return true;
        before = now;
    }
    return false;
}

TEST(StuckTerminal, EndingSignalsEndTheGameThoughTheTerminalTakesNothing) {
    const struct {
        int signal;
        int exit_code;  // -1: ended by the signal itself
    } cases[] = {{SIGTERM, 128 + SIGTERM}, {SIGHUP, 128 + SIGHUP}, {SIGQUIT, -1}};
    for (const auto& c : cases) {
        // qemu-user never ends a guest blocked in such a write on a signal
        // whose default dumps core: qemu's doing, not the game's.
        if (c.exit_code == -1 && under_qemu()) continue;
        SCOPED_TRACE(c.signal);
        PtyScreen::Options options;
        options.cwd = make_temp_dir();
        std::string rounds;
        for (int i = 0; i < 3000; ++i) rounds += "1\r";
        write_file(options.cwd + "/rounds", rounds);
        // Standard input a file, standard output and error the terminal.
        options.shell_command = "ulimit -c 0; exec \"$GAME\" <rounds";
        PtyScreen s(options);
        ASSERT_TRUE(s.wait_for_text("enter amount of tickets?"));
        ASSERT_TRUE(stuck_writing(s)) << "the terminal's buffer never filled";
        kill(s.pid(), c.signal);
        EXPECT_EQ(s.wait_exit_unread(std::chrono::seconds(20)), c.exit_code);
        EXPECT_TRUE(s.exited()) << "still running, blocked in a write";
    }
}

}  // namespace
}  // namespace zarvell::testing
