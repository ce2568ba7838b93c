// Time from the start of the process to the first prompt, with redirected
// standard streams and in a pseudo-terminal, against a minimal program that
// writes the same prompt. Prints the median of each and the ratio.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int RUNS = 25;
constexpr const char* PROMPT = "enter amount of tickets? ";
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Reads what is there within the time left; false when the stream ended.
bool read_some(int fd, std::string& into, int wait_ms) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, wait_ms) <= 0) return true;
    char buf[4096];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    into.append(buf, static_cast<std::size_t>(n));
    return true;
}

double redirected_start(const char* program) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return -1;
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[1]);
        close(out[0]);
        setsid();
        execl(program, program, static_cast<char*>(nullptr));
        _exit(121);
    }
    close(in[0]);
    close(out[1]);
    std::string seen;
    while (seen.find(PROMPT) == std::string::npos && read_some(out[0], seen, 5000)) {
    }
    const double t = seconds_since(start);
    close(in[1]);  // the end of the input ends the program
    close(out[0]);
    waitpid(pid, nullptr, 0);
    return t;
}

// The text of terminal output with its control sequences taken out.
std::string visible_text(const std::string& bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\x1b') {
            text += bytes[i];
            continue;
        }
        if (i + 1 < bytes.size() && bytes[i + 1] == '[') {
            i += 2;
            while (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x3F) ++i;
        } else {
            ++i;
        }
    }
    return text;
}

// In a terminal of 80 x 25 that answers the cursor position reports as a
// UTF-8 terminal would: the start at row 1, column 1, and the test
// character one column on.
double terminal_start(const char* program) {
    int master = -1;
    winsize size{25, 80, 0, 0};
    const auto start = Clock::now();
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
        execl(program, program, static_cast<char*>(nullptr));
        _exit(121);
    }
    std::string seen;
    std::size_t answered = 0;
    while (visible_text(seen).find(PROMPT) == std::string::npos && read_some(master, seen, 5000)) {
        for (std::size_t at = seen.find("\x1b[6n"); at != std::string::npos; at = seen.find("\x1b[6n", at + 1)) {
            if (at < answered) continue;
            const char* answer = answered == 0 ? "\x1b[1;1R" : "\x1b[1;2R";
            if (write(master, answer, 6) != 6) break;
            answered = at + 1;
        }
    }
    const double t = seconds_since(start);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    close(master);
    return t;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double median_of(double (*measure)(const char*), const char* program) {
    std::vector<double> times;
    for (int i = 0; i < RUNS; ++i) times.push_back(measure(program));
    return median(times);
}

}  // namespace

int main() {
    signal(SIGPIPE, SIG_IGN);
    std::printf("%-22s %10s %12s %8s\n", "start to first prompt", "game ms", "baseline ms", "ratio");
    const struct {
        const char* name;
        double (*measure)(const char*);
    } ways[] = {{"redirected streams", redirected_start}, {"pseudo-terminal", terminal_start}};
    for (const auto& way : ways) {
        const double game = median_of(way.measure, ZARVELL_BINARY);
        const double base = median_of(way.measure, ZARVELL_BASELINE);
        std::printf("%-22s %10.3f %12.3f %8.2f\n", way.name, game * 1e3, base * 1e3, game / base);
    }
    return 0;
}
