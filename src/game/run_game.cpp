/*
 * Plays round after round until the money is gone: asks for a ticket count, charges it, has the
 * tickets made and then checked against the draw. The phases hand the count, the balance and the
 * open file on through the shared Game, so their order is fixed.
 */
#include "editor/input_number.h"
#include "game/game.h"
#include "game/ticket_count.h"
#include "runtime/arithmetic.h"
#include "runtime/program_ends.h"
#include "runtime/run_time_error.h"

namespace zarvell {

void end_program() { throw ProgramEnd{0}; }

void buy_tickets(Game& game) {
    GameState& s = game.state;
    InputRequest request{"enter amount of tickets", false, false, {}};
    const float money = s.money;
    request.acceptable = [money](std::span<const float> values) { return playable_count(values[0], money); };
    float* const targets[] = {&s.tickets_wanted};
    input_number(game.console, game.editor, request, targets);
    open_ticket_file(game);
    // A request for 6000 with a balance of 5000 passes the check above, is cut to 5000 here and
    // leaves 0.
    s.tickets_wanted = tickets_to_play(s.tickets_wanted, s.money);
    s.money = single_sub(s.money, s.tickets_wanted);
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
        make_tickets(game);
        draw_and_check(game);
    }
}

}  // namespace zarvell
