#include "program/program.h"

#include <new>
#include <string_view>

#include "platform/bytes.h"
#include "runtime/code_site.h"
#include "runtime/message_table.h"
#include "runtime/program_ends.h"

namespace zarvell {

namespace {

// Memory runs out in no operation of its own: the error is the game's call
// that was running when it did.
std::uintptr_t out_of_memory_site() {
    const void* call = CalledFrom::left_by_exception();
    return call ? code_site(call) : 0;
}

}  // namespace

int report_start_up_failure(platform::Streams& streams) {
    const std::string_view text = message_text(START_UP_TEXTS, START_UP_OUT_OF_MEMORY);
    streams.write_stdout(platform::bytes_of(text));
    return ERROR_EXIT_CODE;
}

Program::Program(platform::Platform platform)
    : platform_(platform),
      console_(platform.display, platform.streams),
      editor_(console_, platform.keyboard, platform.streams),
      random_(platform.clock),
      channels_(platform.files),
      ender_(console_, channels_, platform) {}

int Program::run() {
    try {
        platform_.process.start();
        console_.start_console();
    } catch (const std::bad_alloc&) {
        // Nothing of the game was shown; the terminal goes back as it was.
        platform_.process.give_back();
        return report_start_up_failure(platform_.streams);
    }
    ender_.set_console_interactive(platform_.streams.stdin_is_console() && platform_.streams.stdout_is_console());
    Game game{state_, console_, editor_, random_, channels_};
    try {
        run_game(game);
    } catch (const ProgramEnd& end) {
        return ender_.end_with_code(end.exit_code);
    } catch (const BreakKey&) {
        return ender_.end_on_break();
    } catch (const KeyboardGone&) {
        return ender_.end_on_hang_up();
    } catch (const RunTimeError& error) {
        return ender_.end_on_error(error);
    } catch (const std::bad_alloc&) {
        return ender_.end_on_error(RunTimeError{error_code(ErrorNumber::out_of_memory), out_of_memory_site()});
    }
}

}  // namespace zarvell
