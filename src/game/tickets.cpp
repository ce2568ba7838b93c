/*
 * Opens the ticket file and fills it with a round's tickets, five drawn numbers each, written one
 * after another.
 */
#include "game/game.h"
#include "game/ticket_file.h"
#include "runtime/arithmetic.h"

namespace zarvell {

void open_ticket_file(Game& game) {
    game.channels.open_channel(TICKET_FILE_NAME, TICKET_CHANNEL, NO_RECORD_LENGTH, TICKET_FILE_MODE);
}

void make_tickets(Game& game) {
    GameState& s = game.state;
    s.file_pos = 0.0f;
    s.tickets_made = 0.0f;
    do {
        for (float& number : s.ticket_numbers) number = game.random.draw_number();
        for (const float number : s.ticket_numbers) {
            s.file_pos = single_add(s.file_pos, POSITION_STEP);
            const NumberBytes bytes = bytes_of_number(number);
            game.channels.put_at(TICKET_CHANNEL, to_int32(s.file_pos), bytes);
        }
        // Counted after the writes, so at least one ticket is made; the loop ends only when the
        // counter equals the count exactly.
        s.tickets_made = single_add(s.tickets_made, 1.0f);
    } while (!(s.tickets_made == s.tickets_wanted));
}

}  // namespace zarvell
