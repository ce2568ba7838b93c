/*
 * Draws the winning numbers, then reads the round's tickets back from the file in order and
 * compares each with the draw. Tickets with three or four matches are reported on the way; five
 * matches pay the prize and end the round at once, otherwise it ends after the last ticket. Both
 * ends reset the file position and ticket counter in the shared state and close the channel, which
 * the next round has to find free.
 */
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "game/game.h"
#include "game/ticket_file.h"
#include "runtime/arithmetic.h"

namespace zarvell {

namespace {

constexpr double PRIZE = 100000.0;
constexpr std::int16_t TICKET_CHANNELS[] = {TICKET_CHANNEL};

void print_winning_line(Game& game) {
    game.console.print_text("winning numbers!:", false);
    for (std::size_t j = 0; j < 4; ++j) game.console.print_single(game.state.winning_numbers[j], false);
    game.console.print_single(game.state.winning_numbers[4], true);
}

void print_report(Game& game, std::string_view head) {
    game.console.print_text(head, false);
    game.console.print_single(game.state.ticket_no, false);
    game.console.print_text("|||numbers:", false);
    for (std::size_t k = 0; k < 4; ++k) game.console.print_single(game.state.ticket_numbers[k], false);
    game.console.print_single(game.state.ticket_numbers[4], true);
}

void read_ticket(Game& game) {
    GameState& s = game.state;
    for (float& number : s.ticket_numbers) {
        // Stepped before the read, so the first ticket takes positions 4 to 20 and the second
        // starts at 24, the same places make_tickets wrote to.
        s.file_pos = single_add(s.file_pos, POSITION_STEP);
        NumberBytes bytes{};
        game.channels.get_at(TICKET_CHANNEL, to_int32(s.file_pos), bytes);
        number = number_of_bytes(bytes);
    }
}

// Each winning number found on the ticket counts once, however often it
// stands there.
void count_matches(GameState& s) {
    for (const float winning : s.winning_numbers) {
        const bool found = std::any_of(s.ticket_numbers.begin(), s.ticket_numbers.end(),
                                       [winning](float n) { return n == winning; });
        if (found) s.matches = single_add(s.matches, 1.0f);
    }
}

void close_ticket_file(Game& game) { game.channels.close_channels(TICKET_CHANNELS); }

}  // namespace

void draw_and_check(Game& game) {
    GameState& s = game.state;
    for (float& number : s.winning_numbers) number = game.random.draw_number();
    s.file_pos = 0.0f;
    print_winning_line(game);
    for (;;) {
        s.ticket_no = single_add(s.ticket_no, 1.0f);
        read_ticket(game);
        count_matches(s);
        if (s.matches == 3.0f) print_report(game, "match 3 #");
        if (s.matches == 4.0f) print_report(game, "match 4 #");
        if (s.matches == 5.0f) {
            print_report(game, "YOU ARE A WINNER!! #");
            // The sum is formed in double and turned into a Single once: a balance of 4990 becomes
            // 104990.
            s.money = to_single(static_cast<double>(s.money) + PRIZE);
            s.matches = 0.0f;
            print_winning_line(game);
            game.console.print_text("winning ticket! #", false);
            game.console.print_single(s.ticket_no, true);
            s.file_pos = 0.0f;
            s.ticket_no = 0.0f;
            close_ticket_file(game);
            return;
        }
        // Cleared for each ticket, because count_matches only adds.
        s.matches = 0.0f;
        // Only a positive whole count can be met by this equality; buy_tickets secures that with
        // its check and its cut.
        if (s.ticket_no == s.tickets_wanted) {
            print_winning_line(game);
            s.file_pos = 0.0f;
            game.console.print_text("sorry you lose!!", true);
            s.ticket_no = 0.0f;
            close_ticket_file(game);
            return;
        }
    }
}

}  // namespace zarvell
