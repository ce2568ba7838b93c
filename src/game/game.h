#pragma once
#include "console/console.h"
#include "editor/line_editor.h"
#include "files/channel_table.h"
#include "game/game_state.h"
#include "random/random_source.h"

namespace zarvell {

// The services a round uses, and the game's variables.
struct Game {
    GameState& state;
    Console& console;
    LineEditor& editor;
    RandomSource& random;
    ChannelTable& channels;
};

// The game's main procedure: round after round while there is money. Ends
// the program through `end_program`; never returns.
[[noreturn]] void run_game(Game& game);

// The phases of a round. Buying reads the count, opens the ticket file, cuts
// the count to what the round plays and charges it.
void buy_tickets(Game& game);
void open_ticket_file(Game& game);
void make_tickets(Game& game);
void draw_and_check(Game& game);

// The normal end, after the game-over line.
[[noreturn]] void end_program();

}  // namespace zarvell
