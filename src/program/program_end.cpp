#include "program/program_end.h"

#include <string>
#include <vector>

#include "platform/bytes.h"
#include "runtime/error_report.h"
#include "runtime/line_break.h"
#include "runtime/message_table.h"

namespace zarvell {

namespace {

constexpr int HANG_UP_EXIT_CODE = 129;

}  // namespace

ProgramEnder::ProgramEnder(Console& console, ChannelTable& channels, platform::Platform platform)
    : console_(console), channels_(channels), platform_(platform) {}

void ProgramEnder::write_system_text(std::string_view text) {
    if (console_.output_redirected()) {
        // Nothing is checked: the program is ending, and what is lost is lost.
        platform_.streams.write_stdout(platform::bytes_of(text));
        return;
    }
    // On the screen the text goes through the console, so that its record of
    // the cursor stays true and the bottom row is kept out of it.
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t brk = text.find(LINE_BREAK, start);
        const std::string_view part = text.substr(start, brk == std::string_view::npos ? std::string_view::npos : brk - start);
        console_.put_text_to_screen(platform::bytes_of(part));
        if (brk == std::string_view::npos) break;
        console_.put_char_to_screen(CR);
        start = brk + LINE_BREAK.size();
    }
}

void ProgramEnder::report(const RunTimeError& error) {
    exit_code_ = ERROR_EXIT_CODE;
    reported_ = true;
    write_system_text(report_text(error));
}

int ProgramEnder::end_with_code(int exit_code) {
    exit_code_ = exit_code;
    return end_sequence(false);
}

int ProgramEnder::end_on_error(const RunTimeError& error) {
    report(error);
    return end_sequence(true);
}

int ProgramEnder::end_on_break() {
    platform_.keyboard.flush_keys();
    write_system_text(message_text(REPORT_TEXTS, TEXT_BREAK));
    return end_sequence(true);
}

int ProgramEnder::end_on_hang_up() { return end_with_code(HANG_UP_EXIT_CODE); }

void ProgramEnder::close_channels_reporting_failures() {
    // A channel whose close fails is released before its error is raised, so
    // each pass has one channel fewer and this ends.
    for (;;) {
        try {
            channels_.close_all_channels();
            return;
        } catch (const RunTimeError& error) {
            report(error);
        }
    }
}

void ProgramEnder::await_key() {
    write_system_text(LINE_BREAK);
    write_system_text(message_text(REPORT_TEXTS, TEXT_HIT_ANY_KEY));
    platform_.process.pause();
    platform_.keyboard.flush_keys();
    platform_.keyboard.read_key();  // the raw terminal does not echo it
    platform_.keyboard.flush_keys();
    write_system_text(LINE_BREAK);
}

int ProgramEnder::end_sequence(bool reported) {
    close_channels_reporting_failures();
    if ((reported || reported_) && console_interactive_) await_key();
    console_.end_console();
    platform_.process.restore();
    return tell_lost_output(exit_code_);
}

// Said last, once the terminal is given back, where the player or a script
// sees it; an end that already says it failed keeps its own code.
int ProgramEnder::tell_lost_output(int exit_code) {
    const platform::LostOutput lost = platform_.streams.lost_output();
    if (lost.lost == 0) return exit_code;
    platform_.streams.write_stderr_line("zarvell: standard output lost " + std::to_string(lost.lost) + " of " +
                                        std::to_string(lost.offered) + " bytes (" + lost.cause + ")");
    return exit_code == 0 ? LOST_OUTPUT_EXIT_CODE : exit_code;
}

}  // namespace zarvell
