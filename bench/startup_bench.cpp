// Time from the start of the process to the first prompt, with redirected
// standard streams and in a pseudo-terminal, against a minimal program that
// writes the same prompt. Prints the median of each and the ratio.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/pty_screen.h"
#include "support/run_binary.h"

namespace {

constexpr int RUNS = 25;
constexpr const char* PROMPT = "enter amount of tickets? ";
constexpr std::chrono::milliseconds WAIT{5000};
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Reads what is there within the time left; false when the stream ended.
bool read_some(int fd, std::string& into) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(WAIT.count())) <= 0) return true;
    char buf[4096];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    into.append(buf, static_cast<std::size_t>(n));
    return true;
}

double redirected_start(const char* program, const std::string& dir) {
    zarvell::testing::RunOptions options;
    options.program = program;
    const zarvell::testing::StartedProgram started = zarvell::testing::start_program(options, dir);
    std::string seen;
    while (seen.find(PROMPT) == std::string::npos && seconds_since(started.started) < 5.0 &&
           read_some(started.out_fd, seen)) {
    }
    const double t = seconds_since(started.started);
    close(started.in_fd);  // the end of the input ends the program
    close(started.out_fd);
    zarvell::testing::RunResult ended;
    zarvell::testing::await_end(started, Clock::now() + WAIT, ended);
    return t;
}

// In a terminal of 80 x 25 behind the emulator of the screen tests, which
// answers the game's cursor position reports as a terminal would.
double terminal_start(const char* program, const std::string& dir) {
    zarvell::testing::PtyScreen::Options options;
    options.program = program;
    options.cwd = dir;
    const auto start = Clock::now();
    zarvell::testing::PtyScreen screen(options);
    // The screen's rows end at their last character, so without the blank.
    const std::string shown(PROMPT, std::string_view(PROMPT).find_last_not_of(' ') + 1);
    while (screen.screen_text().find(shown) == std::string::npos && seconds_since(start) < 5.0 &&
           screen.read_output(WAIT)) {
    }
    return seconds_since(start);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double median_of(double (*measure)(const char*, const std::string&), const char* program,
                 const std::string& dir) {
    std::vector<double> times;
    for (int i = 0; i < RUNS; ++i) times.push_back(measure(program, dir));
    return median(times);
}

}  // namespace

int main() {
    signal(SIGPIPE, SIG_IGN);
    const std::string dir = zarvell::testing::make_temp_dir();
    std::printf("%-22s %10s %12s %8s\n", "start to first prompt", "game ms", "baseline ms", "ratio");
    const struct {
        const char* name;
        double (*measure)(const char*, const std::string&);
    } ways[] = {{"redirected streams", redirected_start}, {"pseudo-terminal", terminal_start}};
    for (const auto& way : ways) {
        const double game = median_of(way.measure, ZARVELL_BINARY, dir);
        const double base = median_of(way.measure, ZARVELL_BASELINE, dir);
        std::printf("%-22s %10.3f %12.3f %8.2f\n", way.name, game * 1e3, base * 1e3, game / base);
    }
    std::filesystem::remove_all(dir);
    return 0;
}
