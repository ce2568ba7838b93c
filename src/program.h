#pragma once
#include "console/console.h"
#include "editor/line_editor.h"
#include "files/channel_table.h"
#include "game/game.h"
#include "game/game_state.h"
#include "platform/platform.h"
#include "random/random_source.h"
#include "program_end.h"

namespace zarvell {

// The program: owns the single instances and wires them together.
class Program {
public:
    explicit Program(platform::Platform platform);

    // Starts, plays the game and ends; returns the exit code.
    int run();

    GameState& state() { return state_; }
    Console& console() { return console_; }
    ChannelTable& channels() { return channels_; }
    RandomSource& random() { return random_; }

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

}  // namespace zarvell
