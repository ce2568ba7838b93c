#include "program/program_ender.h"

#include <string>

#include "runtime/error_report.h"
#include "runtime/line_break.h"
#include "runtime/message_table.h"

namespace zarvell {

namespace {

constexpr int HANG_UP_EXIT_CODE = 129;

std::string without_line_breaks(std::string text) {
    for (std::size_t at; (at = text.find(LINE_BREAK)) != std::string::npos;) text.erase(at, LINE_BREAK.size());
    return text;
}

}  // namespace

ProgramEnder::ProgramEnder(Console& console, ChannelTable& channels, platform::Platform platform)
    : console_(console), channels_(channels), platform_(platform) {}

void ProgramEnder::report(const RunTimeError& error) {
    exit_code_ = ERROR_EXIT_CODE;
    reported_ = true;
    const std::string text = report_text(error);
    console_.write_system_text(text);
    // A screen that failed shows nothing: the report goes where the player
    // still sees something.
    if (console_.screen_failed()) platform_.streams.write_stderr_line("zarvell: " + without_line_breaks(text));
}

int ProgramEnder::end_with_code(int exit_code) {
    platform_.process.ending(platform::EndKind::normal);
    exit_code_ = exit_code;
    return end_sequence(false);
}

int ProgramEnder::end_on_error(const RunTimeError& error) {
    platform_.process.ending(platform::EndKind::on_error);
    report(error);
    return end_sequence(true);
}

int ProgramEnder::end_on_break() {
    platform_.process.ending(platform::EndKind::on_break);
    platform_.keyboard.flush_keys();
    console_.write_system_text(message_text(REPORT_TEXTS, TEXT_BREAK));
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
    console_.write_system_text(LINE_BREAK);
    console_.write_system_text(message_text(REPORT_TEXTS, TEXT_HIT_ANY_KEY));
    platform_.process.pause();
    platform_.keyboard.flush_keys();
    // The raw terminal does not echo the key. A change of the screen is
    // none: the console follows it and the wait goes on.
    while (platform_.keyboard.read_key().status == platform::KeyStatus::screen_changed) {
        console_.follow_screen_change();
    }
    platform_.keyboard.flush_keys();
    console_.write_system_text(LINE_BREAK);
}

int ProgramEnder::end_sequence(bool reported) {
    close_channels_reporting_failures();
    const bool awaits_key = reported || reported_ || platform_.process.window_closes_at_end();
    // No key is asked for on a screen that cannot show the question.
    if (awaits_key && console_interactive_ && !console_.screen_failed()) await_key();
    console_.end_console();
    platform_.process.give_back();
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
