/*
 * Runs the game from process start to exit code: the game's end arrives in run as an exception,
 * and the matching ender call runs the end sequence.
 */
#include "program.h"

#include <new>

namespace zarvell {

// Members are built in the class's declaration order, so console_ and channels_ must stay declared
// before ender_, which is handed both.
Program::Program(platform::Platform platform)
    : platform_(platform),
      console_(platform.display, platform.streams),
      editor_(console_, platform.keyboard, platform.streams),
      random_(platform.clock),
      channels_(platform.files),
      ender_(console_, channels_, platform) {}

int Program::run() {
    platform_.process.start();
    console_.start_console();
    // With either stream redirected this is false, and the end sequence then skips its wait for a
    // key.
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
        return ender_.end_on_error(RunTimeError{7, 0});
    }
}

}  // namespace zarvell
