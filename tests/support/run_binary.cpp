#include "support/run_binary.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "support/default_signals.h"

namespace zarvell::testing {

namespace {

using Clock = std::chrono::steady_clock;

long ms_left(Clock::time_point deadline) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
}

// A descriptor that becomes readable when the process ends, so that its end
// is seen at once; -1 where the system has none.
int end_descriptor(int pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

const char* wine_exe() { return std::getenv("ZARVELL_E2E_WINE_EXE"); }

std::string wine_loader() {
    const char* loader = std::getenv("ZARVELL_E2E_WINE");
    return loader != nullptr ? loader : "/usr/lib/wine/wine64";
}

std::string wine_clock_calls(const std::string& shim);

// The same run under Wine: the loader with the Windows program.
RunOptions under_wine_options(const RunOptions& given) {
    RunOptions options = given;
    options.program = wine_loader();
    options.args.insert(options.args.begin(), given.program.empty() ? std::string(wine_exe()) : given.program);
    // Wine's local time is the shim's time of day in any zone.
    options.env["TZ"] = "UTC";
    if (!options.preload.empty() && !options.env.contains("ZARVELL_TEST_CLOCK_CALLS"))
        options.env["ZARVELL_TEST_CLOCK_CALLS"] = wine_clock_calls(options.preload);
    return options;
}

// How Wine's clock calls meet the program's readings, as the shim takes it
// ("lead:stride"): the probe reads the clock three times on a clock whose
// every call is a hundredth on. shim: the clock shim, as LD_PRELOAD takes it.
std::string wine_clock_calls(const std::string& shim) {
    static const std::string calls = [&] {
        const char* probe = std::getenv("ZARVELL_E2E_WINE_CLOCK_PROBE");
        if (probe == nullptr) throw std::runtime_error("ZARVELL_E2E_WINE_CLOCK_PROBE is not set");
        RunOptions options;
        options.program = probe;
        options.preload = shim;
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

const char* artifact(const char* variable, const char* built) {
    const char* named = std::getenv(variable);
    return named != nullptr && *named != '\0' ? named : built;
}

const char* launcher() {
    const char* named = std::getenv("ZARVELL_TEST_LAUNCHER");
    return named != nullptr && *named != '\0' ? named : nullptr;
}

std::vector<std::string> wine_clock_env(const std::string& shim) {
    // Wine's local time is the shim's time of day in any zone.
    return {"TZ=UTC", "ZARVELL_TEST_CLOCK_CALLS=" + wine_clock_calls(shim)};
}

StartedProgram start_program(const RunOptions& options, const std::string& cwd) {
    // Everything the child needs is made before the fork.
    std::vector<std::string> words;
    if (under_qemu()) words.emplace_back(launcher());
    words.push_back(options.program.empty() ? std::string(artifact("ZARVELL_TEST_BINARY", ZARVELL_BINARY))
                                            : options.program);
    words.insert(words.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int in_pipe[2];
    int out_pipe[2];
    // What the game says on its standard error stays with the test, which
    // may check it, and out of the log of a run that passes.
    int err_pipe[2] = {-1, -1};
    if (pipe(in_pipe) != 0 || pipe(out_pipe) != 0 || (options.stderr_path.empty() && pipe(err_pipe) != 0))
        throw std::runtime_error("pipe failed");
    StartedProgram started;
    started.started = Clock::now();
    started.pid = fork();
    if (started.pid < 0) throw std::runtime_error("fork failed");
    if (started.pid == 0) {
        dup2(in_pipe[0], 0);
        if (options.stdout_path.empty()) {
            dup2(out_pipe[1], 1);
        } else {
            const int fd = open(options.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
        }
        if (!options.stderr_path.empty()) {
            const int fd = open(options.stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 2);
        } else {
            dup2(err_pipe[1], 2);
        }
        close(in_pipe[0]);
        close(in_pipe[1]);
        close(out_pipe[0]);
        close(out_pipe[1]);
        // Detach from any terminal so the run is redirected on both sides.
        setsid();
        if (chdir(cwd.c_str()) != 0) _exit(120);
        for (const auto& [k, v] : options.env) setenv(k.c_str(), v.c_str(), 1);
        if (!options.preload.empty()) setenv(preload_variable(), options.preload.c_str(), 1);
        // Nothing of the test process reaches the game but its standard
        // descriptors, so descriptor counts and limits mean the same in
        // every run.
        close_range(3, ~0U, 0);
        give_signals_their_defaults();
        if (options.child_setup) options.child_setup();
        execv(argv[0], argv.data());
        _exit(121);
    }
    close(in_pipe[0]);
    close(out_pipe[1]);
    if (err_pipe[1] >= 0) close(err_pipe[1]);
    started.in_fd = in_pipe[1];
    started.out_fd = out_pipe[0];
    started.err_fd = err_pipe[0];
    if (!options.stdout_path.empty()) {
        close(started.out_fd);
        started.out_fd = -1;
    }
    return started;
}

namespace {

// Appends what one read of the descriptor gives; false at its end or an error.
bool read_some(int fd, std::string& into) {
    char buf[4096];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) into.append(buf, static_cast<std::size_t>(n));
    return n > 0;
}

}  // namespace

void await_end(const StartedProgram& program, Clock::time_point deadline, RunResult& result) {
    int status = 0;
    rusage usage{};
    const int ended = end_descriptor(program.pid);
    int err = program.err_fd;
    for (;;) {
        if (wait4(program.pid, &status, WNOHANG, &usage) != 0) break;
        const long left = ms_left(deadline);
        if (left <= 0) {
            result.timed_out = true;
            kill(program.pid, SIGKILL);
            wait4(program.pid, &status, 0, &usage);
            break;
        }
        pollfd p[2] = {{ended, POLLIN, 0}, {err, POLLIN, 0}};
        // Without a descriptor of the end, its wait is polled for.
        if (poll(p, 2, ended < 0 ? 2 : static_cast<int>(left)) < 0) usleep(2000);
        if (p[1].revents != 0 && !read_some(err, result.err)) err = -1;
    }
    if (program.err_fd >= 0) {
        // The rest, without waiting for a child of its own that keeps it open.
        fcntl(program.err_fd, F_SETFL, O_NONBLOCK);
        while (read_some(program.err_fd, result.err)) {
        }
        close(program.err_fd);
    }
    result.seconds = std::chrono::duration<double>(Clock::now() - program.started).count();
    if (ended >= 0) close(ended);
    result.peak_kib = usage.ru_maxrss;
    if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
}

StartedProgram start_game(const RunOptions& options, const std::string& cwd) {
    return start_program(under_wine() ? under_wine_options(options) : options, cwd);
}

RunResult run_binary(const std::string& input, const RunOptions& given) {
    const RunOptions options = under_wine() ? under_wine_options(given) : given;
    RunResult result;
    result.cwd = options.cwd.empty() ? make_temp_dir() : options.cwd;
    const StartedProgram program = start_program(options, result.cwd);
    signal(SIGPIPE, SIG_IGN);
    // Feed the input in the background of the poll loop, so large inputs and
    // outputs cannot block each other.
    std::size_t fed = 0;
    int in_fd = program.in_fd;
    int out_fd = program.out_fd;
    int err_fd = program.err_fd;  // closed by await_end
    fcntl(in_fd, F_SETFL, O_NONBLOCK);
    if (input.empty()) {
        close(in_fd);
        in_fd = -1;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(options.timeout_ms);
    const auto read_from = Clock::now() + std::chrono::milliseconds(options.stdout_read_delay_ms);
    if (options.close_stdout_reader && out_fd >= 0) {
        close(out_fd);
        out_fd = -1;
    }
    while (out_fd >= 0) {
        const long left = ms_left(deadline);
        if (left <= 0) {
            result.timed_out = true;
            kill(program.pid, SIGKILL);
            break;
        }
        const long until_read = ms_left(read_from);
        const bool reading = until_read <= 0;
        const long wait = reading ? left : std::min(left, until_read + 1);
        // A negative descriptor is left out of the poll.
        pollfd fds[3] = {{reading ? out_fd : -1, POLLIN, 0}, {in_fd, POLLOUT, 0}, {err_fd, POLLIN, 0}};
        poll(fds, 3, static_cast<int>(wait));
        if (fds[2].revents && !read_some(err_fd, result.err)) err_fd = -1;
        if (fds[0].revents) {
            char buf[65536];
            const ssize_t n = read(out_fd, buf, sizeof buf);
            if (n > 0) {
                result.out.append(buf, static_cast<std::size_t>(n));
            } else {
                close(out_fd);
                out_fd = -1;
            }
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
    while (in_fd >= 0 && fed < input.size() && Clock::now() < deadline) {
        const ssize_t n = write(in_fd, input.data() + fed, input.size() - fed);
        if (n > 0) fed += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EAGAIN) break;
        else usleep(1000);
    }
    if (in_fd >= 0) close(in_fd);
    if (out_fd >= 0) close(out_fd);
    await_end(program, deadline, result);
    return result;
}

}  // namespace zarvell::testing
