#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/temp_files.h"

namespace zarvell::testing {

struct RunOptions {
    std::string cwd;                          // empty: a fresh temporary folder
    std::string stdout_path;                  // empty: a pipe read back into `out`
    std::string stderr_path;                  // empty: a pipe read back into `err`
    std::map<std::string, std::string> env;   // added to the environment
    std::string preload;                      // a library for LD_PRELOAD
    std::string program;                      // empty: the game binary
    std::vector<std::string> args;            // the arguments after the program's name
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
    std::string err;       // stderr bytes (when it was a pipe)
    int exit_code = -1;    // -1 when ended by a signal
    int signal = 0;
    bool timed_out = false;
    std::string cwd;       // where it ran
    double seconds = 0;    // from the start of the process to its end
    long peak_kib = 0;     // its peak resident memory
};

// Runs the game binary (ZARVELL_TEST_BINARY, or the one built here) with the bytes as its standard input (a pipe that is
// closed after them) and waits for it, killing it after the timeout.
//
// When ZARVELL_E2E_WINE_EXE names zarvell.exe, that is the game, run by Wine
// (the loader in ZARVELL_E2E_WINE, in the prefix of WINEPREFIX), and a program
// of the options is a Windows program too. The clock shim then goes under
// Wine, and the calls of Wine's own that read the clock are told apart from
// the program's readings by a probe (ZARVELL_E2E_WINE_CLOCK_PROBE) run once.
RunResult run_binary(const std::string& input, const RunOptions& options = {});

// Whether the game under test runs under Wine.
bool under_wine();
// The environment that gives a program under Wine the clock shim's times:
// "NAME=value" entries beside LD_PRELOAD=shim.
std::vector<std::string> wine_clock_env(const std::string& shim);

// A program or library the tests run: the one the environment variable names
// when it is set, else the one built here (`built`). That is how the tests of
// this machine run a build for another one.
const char* artifact(const char* variable, const char* built);

// The launcher that starts the programs of a build for another machine under
// qemu-user (ZARVELL_TEST_LAUNCHER, tests/support/launcher/qemu_launcher.cpp),
// or null when they are this machine's own.
const char* launcher();
inline bool under_qemu() { return launcher() != nullptr; }
// Where a library to preload is named: for the launcher, a variable of its
// own, as this machine's loader would refuse the other machine's library on
// any program on the way (a shell) with a message.
inline const char* preload_variable() { return under_qemu() ? "ZARVELL_TEST_GUEST_PRELOAD" : "LD_PRELOAD"; }

// A program started on its own, detached from any terminal, with a pipe on
// its standard input and one on its standard output (unless that goes to
// `stdout_path`). The caller writes and reads them, then ends it.
struct StartedProgram {
    int pid = -1;
    int in_fd = -1;    // the write end of its standard input
    int out_fd = -1;   // the read end of its standard output, or -1
    int err_fd = -1;   // the read end of its standard error, or -1
    std::chrono::steady_clock::time_point started;
};
StartedProgram start_program(const RunOptions& options, const std::string& cwd);
// The same for a run of the game as `run_binary` makes it: under Wine when
// the game under test is zarvell.exe.
StartedProgram start_game(const RunOptions& options, const std::string& cwd);
// Waits for the program to end, killing it at the deadline, and notes how it
// ended, its time and its memory in the result, with what it wrote on its
// standard error. Closes nothing else.
void await_end(const StartedProgram& program, std::chrono::steady_clock::time_point deadline, RunResult& result);

}  // namespace zarvell::testing
