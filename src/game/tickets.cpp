#include <bit>
#include <cstdint>

#include "game/game.h"
#include "random/random_source.h"
#include "runtime/arithmetic.h"

namespace zarvell {

namespace {

constexpr float POSITION_STEP = 4.0f;

}  // namespace

void open_ticket_file(Game& game) { game.channels.open_channel("zarvell.dat", TICKET_CHANNEL, -1, BINARY_MODE); }

void make_tickets(Game& game) {
    GameState& s = game.state;
    s.file_pos = 0.0f;
    s.tickets_made = 0.0f;
    do {
        for (float& number : s.ticket_numbers) number = game.random.draw_number();
        for (const float number : s.ticket_numbers) {
            s.file_pos = single_add(s.file_pos, POSITION_STEP);
            // A Single's bytes, least significant first, as it is held.
            const auto bytes = std::bit_cast<std::array<std::uint8_t, 4>>(number);
            game.channels.put_at(TICKET_CHANNEL, to_int32(s.file_pos), bytes);
        }
        s.tickets_made = single_add(s.tickets_made, 1.0f);
    } while (!(s.tickets_made == s.tickets_wanted));
}

}  // namespace zarvell
