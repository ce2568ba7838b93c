#include "support/run_binary.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zarvell::testing {

std::string make_temp_dir() {
    std::string templ = "/tmp/zarvell-test-XXXXXX";
    if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    return templ;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

namespace {

const char* wine_exe() { return std::getenv("ZARVELL_E2E_WINE_EXE"); }

std::string wine_loader() {
    const char* loader = std::getenv("ZARVELL_E2E_WINE");
    return loader != nullptr ? loader : "/usr/lib/wine/wine64";
}

// The command that runs a program: itself, or Wine with it.
std::vector<std::string> command_for(const RunOptions& options) {
    const std::string program = options.program.empty() ? (under_wine() ? wine_exe() : ZARVELL_BINARY) : options.program;
    if (!under_wine()) return {program};
    return {wine_loader(), program};
}

// How Wine's clock calls meet the program's readings, as the shim takes it
// ("lead:stride"): the probe reads the clock three times on a clock whose
// every call is a hundredth on.
std::string wine_clock_calls() {
    static const std::string calls = [] {
        const char* probe = std::getenv("ZARVELL_E2E_WINE_CLOCK_PROBE");
        if (probe == nullptr) throw std::runtime_error("ZARVELL_E2E_WINE_CLOCK_PROBE is not set");
        RunOptions options;
        options.program = probe;
        options.preload = ZARVELL_CLOCK_SHIM;
        options.env["ZARVELL_TEST_CLOCK"] = "00:00:00.00+1";
        options.env["ZARVELL_TEST_CLOCK_CALLS"] = "0:1";
        const RunResult r = run_binary("", options);
        int first = 0, second = 0, third = 0;
        if (std::sscanf(r.out.c_str(), "%d %d %d", &first, &second, &third) != 3 || second <= first ||
            third - second != second - first)
            throw std::runtime_error("the clock probe under Wine read: " + r.out);
        return std::to_string(first) + ":" + std::to_string(second - first);
    }();
    return calls;
}

}  // namespace

bool under_wine() { return wine_exe() != nullptr; }

RunResult run_binary(const std::string& input, const RunOptions& options) {
    std::vector<std::string> command = command_for(options);
    std::map<std::string, std::string> env = options.env;
    if (under_wine()) {
        // Wine's local time is the shim's time of day in any zone.
        env["TZ"] = "UTC";
        if (!options.preload.empty() && !env.contains("ZARVELL_TEST_CLOCK_CALLS"))
            env["ZARVELL_TEST_CLOCK_CALLS"] = wine_clock_calls();
    }
    RunResult result;
    result.cwd = options.cwd.empty() ? make_temp_dir() : options.cwd;
    int in_pipe[2];
    int out_pipe[2];
    if (pipe(in_pipe) != 0 || pipe(out_pipe) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(in_pipe[0], 0);
        if (options.stdout_path.empty()) {
            dup2(out_pipe[1], 1);
        } else {
            const int fd = open(options.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
        }
        close(in_pipe[0]);
        close(in_pipe[1]);
        close(out_pipe[0]);
        close(out_pipe[1]);
        // Detach from any terminal so the run is redirected on both sides.
        setsid();
        if (chdir(result.cwd.c_str()) != 0) _exit(120);
        for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
        if (!options.preload.empty()) setenv("LD_PRELOAD", options.preload.c_str(), 1);
        std::vector<char*> argv;
        for (std::string& word : command) argv.push_back(word.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(121);
    }
    close(in_pipe[0]);
    close(out_pipe[1]);
    signal(SIGPIPE, SIG_IGN);
    // Feed the input in the background of the poll loop, so large inputs and
    // outputs cannot block each other.
    std::size_t fed = 0;
    int in_fd = in_pipe[1];
    fcntl(in_fd, F_SETFL, O_NONBLOCK);
    if (input.empty()) {
        close(in_fd);
        in_fd = -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.timeout_ms);
    bool out_open = true;
    if (options.close_stdout_reader) {
        close(out_pipe[0]);
        out_pipe[0] = -1;
        out_open = false;
    }
    while (out_open) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            result.timed_out = true;
            kill(pid, SIGKILL);
            break;
        }
        pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {in_fd, POLLOUT, 0}};
        poll(fds, in_fd >= 0 ? 2 : 1, static_cast<int>(left));
        if (fds[0].revents) {
            char buf[65536];
            const ssize_t n = read(out_pipe[0], buf, sizeof buf);
            if (n > 0) result.out.append(buf, static_cast<std::size_t>(n));
            else out_open = false;
        }
        if (in_fd >= 0 && fds[1].revents) {
            const ssize_t n = write(in_fd, input.data() + fed, input.size() - fed);
            if (n > 0) fed += static_cast<std::size_t>(n);
            if (n < 0 && errno != EAGAIN) fed = input.size();
            if (fed >= input.size()) {
                close(in_fd);
                in_fd = -1;
            }
        }
    }
    // Feed what is left of the input when nothing is read back.
    while (in_fd >= 0 && fed < input.size() && std::chrono::steady_clock::now() < deadline) {
        const ssize_t n = write(in_fd, input.data() + fed, input.size() - fed);
        if (n > 0) fed += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EAGAIN) break;
        else usleep(1000);
    }
    if (in_fd >= 0) close(in_fd);
    if (out_pipe[0] >= 0) close(out_pipe[0]);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            result.timed_out = true;
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        usleep(2000);
    }
    if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

}  // namespace zarvell::testing
