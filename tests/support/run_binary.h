#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zarvell::testing {

struct RunOptions {
    std::string cwd;                          // empty: a fresh temporary folder
    std::string stdout_path;                  // empty: a pipe read back into `out`
    std::map<std::string, std::string> env;   // added to the environment
    std::string preload;                      // a library for LD_PRELOAD
    std::string program;                      // empty: the game binary
    int timeout_ms = 20000;
    bool close_stdout_reader = false;         // the pipe's reader goes away at once
    int stdout_read_delay_ms = 0;             // the pipe's reader starts this late
    // Runs in the child right before the game is started, with only the
    // standard descriptors open: limits, umask, closed or other descriptors.
    // It may end the child with `CHILD_SETUP_FAILED` when the condition
    // cannot be had here.
    std::function<void()> child_setup;
};

inline constexpr int CHILD_SETUP_FAILED = 122;

// The binary carries the sanitizers' runtime, whose checks need descriptors
// of their own: with none to spare they report faults that are not there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool NEEDS_SPARE_DESCRIPTORS = true;
#else
inline constexpr bool NEEDS_SPARE_DESCRIPTORS = false;
#endif

struct RunResult {
    std::string out;       // stdout bytes (when it was a pipe)
    int exit_code = -1;    // -1 when ended by a signal
    int signal = 0;
    bool timed_out = false;
    std::string cwd;       // where it ran
};

// Runs the game binary with the bytes as its standard input (a pipe that is
// closed after them) and waits for it, killing it after the timeout.
RunResult run_binary(const std::string& input, const RunOptions& options = {});

// A new empty folder under the system's temporary folder.
std::string make_temp_dir();
std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);

}  // namespace zarvell::testing
