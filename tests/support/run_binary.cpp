#include "support/run_binary.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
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

RunResult run_binary(const std::string& input, const RunOptions& options) {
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
        for (const auto& [k, v] : options.env) setenv(k.c_str(), v.c_str(), 1);
        if (!options.preload.empty()) setenv("LD_PRELOAD", options.preload.c_str(), 1);
        // Nothing of the test process reaches the game but its standard
        // descriptors, so descriptor counts and limits mean the same in
        // every run.
        close_range(3, ~0U, 0);
        if (options.child_setup) options.child_setup();
        const char* program = options.program.empty() ? ZARVELL_BINARY : options.program.c_str();
        execl(program, program, static_cast<char*>(nullptr));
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
    const auto read_from = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.stdout_read_delay_ms);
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
        const auto now = std::chrono::steady_clock::now();
        const bool reading = now >= read_from;
        const auto wait = reading ? left : std::min<long long>(left, std::chrono::duration_cast<std::chrono::milliseconds>(read_from - now).count() + 1);
        // A negative descriptor is left out of the poll.
        pollfd fds[2] = {{reading ? out_pipe[0] : -1, POLLIN, 0}, {in_fd, POLLOUT, 0}};
        poll(fds, 2, static_cast<int>(wait));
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
