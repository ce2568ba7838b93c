#pragma once
#include "console/console.h"
#include "files/channel_table.h"
#include "platform/platform.h"
#include "runtime/run_time_error.h"

namespace zarvell {

// The exit code of an end by an error, and of a start that could not be made.
inline constexpr int ERROR_EXIT_CODE = 255;
// The exit code of an end that would have been 0 had standard output not
// lost text: a script that reads the output must be able to tell (the
// input/output error of the BSD exit codes).
inline constexpr int LOST_OUTPUT_EXIT_CODE = 74;

// The ends of the program and the end sequence they share; here, at the top,
// each way the program stops is given its exit code. Each returns the exit
// code for `main`.
class ProgramEnder {
public:
    ProgramEnder(Console& console, ChannelTable& channels, platform::Platform platform);

    // Noted once at start: both standard streams are the console.
    void set_console_interactive(bool interactive) { console_interactive_ = interactive; }

    // The normal end, and the hang-up's: nothing is reported.
    int end_with_code(int exit_code);
    int end_on_error(const RunTimeError& error);
    int end_on_break();
    // The keyboard is gone: 128 + SIGHUP, as when the terminal's hang-up
    // signal ends the program.
    int end_on_hang_up();

private:
    void report(const RunTimeError& error);
    int end_sequence(bool reported);
    int tell_lost_output(int exit_code);
    void close_channels_reporting_failures();
    void await_key();

    Console& console_;
    ChannelTable& channels_;
    platform::Platform platform_;
    bool console_interactive_ = false;
    int exit_code_ = 0;
    bool reported_ = false;
};

}  // namespace zarvell
