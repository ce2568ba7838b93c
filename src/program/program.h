#pragma once
#include <memory>
#include <new>

#include "console/console.h"
#include "editor/line_editor.h"
#include "files/channel_table.h"
#include "game/game.h"
#include "game/game_state.h"
#include "platform/platform.h"
#include "random/random_source.h"
#include "program/program_ender.h"

namespace zarvell {

// The program: owns the single instances and wires them together.
class Program {
public:
    explicit Program(platform::Platform platform);

    // Starts, plays the game and ends; returns the exit code.
    int run();

private:
    platform::Platform platform_;
    Console console_;
    LineEditor editor_;
    RandomSource random_;
    ChannelTable channels_;
    GameState state_;
    ProgramEnder ender_;
};

// A start that ran out of memory: "Out of memory" at the cursor, written
// with nothing but the standard output, and the exit code of that end.
int report_start_up_failure(platform::Streams& streams);

// One run on the platform that `OwnedPlatform` makes and gives back as it is
// destroyed: the terminal or console first, so that a start that runs out of
// memory is said afterwards through `start_up_output`, made before and
// holding no memory. `before_end` sees the platform once the run is over.
template <typename OwnedPlatform, typename BeforeEnd>
int play_on(platform::Streams& start_up_output, BeforeEnd before_end) {
    try {
        OwnedPlatform owned;
        const auto program = std::make_unique<Program>(owned.view());
        const int exit_code = program->run();
        before_end(owned);
        return exit_code;
    } catch (const std::bad_alloc&) {
        return report_start_up_failure(start_up_output);
    }
}

template <typename OwnedPlatform>
int play_on(platform::Streams& start_up_output) {
    return play_on<OwnedPlatform>(start_up_output, [](OwnedPlatform&) {});
}

}  // namespace zarvell
