#pragma once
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
};

struct RunResult {
    std::string out;       // stdout bytes (when it was a pipe)
    int exit_code = -1;    // -1 when ended by a signal
    int signal = 0;
    bool timed_out = false;
    std::string cwd;       // where it ran
};

// Runs the game binary with the bytes as its standard input (a pipe that is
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

// A new empty folder under the system's temporary folder.
std::string make_temp_dir();
std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);

}  // namespace zarvell::testing
