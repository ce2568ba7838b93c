#include <array>

#include "editor/input_number.h"
#include "game/game.h"
#include "game/ticket_file.h"
#include "runtime/arithmetic.h"
#include "runtime/program_ends.h"
#include "runtime/run_time_error.h"

namespace zarvell {

namespace {

bool is_whole(float x) { return x == static_cast<float>(static_cast<long long>(x)); }

// The loops of a round stop only when a counter from 1 meets the count, so
// only a count that is a positive whole number once clamped can be played.
bool playable_count(float wanted, float money) {
    const float count = wanted > money ? money : wanted;
    if (count > MAX_TICKETS) return true;
    return count >= 1.0f && is_whole(count);
}

}  // namespace

void end_program() { throw ProgramEnd{0}; }

void buy_tickets(Game& game) {
    GameState& s = game.state;
    InputRequest request{"enter amount of tickets", false, false, {}};
    const float money = s.money;
    request.acceptable = [money](std::span<const float> values) { return playable_count(values[0], money); };
    float* const targets[] = {&s.tickets_wanted};
    input_number(game.console, game.editor, request, targets);
}

void run_game(Game& game) {
    GameState& s = game.state;
    s.money = START_MONEY;
    for (;;) {
        if (!(s.money > 0.0f)) {
            game.console.print_text("out of money!! game over!! :(", true);
            end_program();
        }
        game.console.print_text("zarvell", true);
        game.console.print_text("money: $", false);
        game.console.print_single(s.money, true);
        buy_tickets(game);
        open_ticket_file(game);
        if (s.tickets_wanted > s.money) s.tickets_wanted = s.money;
        // Beyond this the ticket file's positions, being Singles, would stop
        // advancing by 4 and a round would overwrite its own tickets.
        if (s.tickets_wanted > MAX_TICKETS) s.tickets_wanted = MAX_TICKETS;
        s.money = single_sub(s.money, s.tickets_wanted);
        make_tickets(game);
        draw_and_check(game);
    }
}

}  // namespace zarvell
