#include "game/ticket_count.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "editor/line_editor.h"
#include "fakes/fake_platform.h"
#include "files/channel_table.h"
#include "game/game.h"
#include "random/random_source.h"

namespace zarvell {
namespace {

// The count a round plays, cut to the balance and to the most a round holds,
// and whether it can be played at all. Above the most, the ticket file's
// positions would stop stepping by 4 and later tickets would overwrite
// earlier ones.
TEST(TicketCount, IsCutToTheBalanceAndToTheMostARoundHolds) {
    struct Case {
        float wanted, money, played;
        bool playable;
    };
    const Case cases[] = {
        {10.0f, 5000.0f, 10.0f, true},
        {9999.0f, 5000.0f, 5000.0f, true},
        {5000.0f, 5000.0f, 5000.0f, true},
        {5000.5f, 5000.0f, 5000.0f, true},  // the fraction goes with the cut
        {2.5f, 5000.0f, 2.5f, false},
        {0.0f, 5000.0f, 0.0f, false},
        {-3.0f, 5000.0f, -3.0f, false},
        {0.5f, 5000.0f, 0.5f, false},
        {3355443.0f, 5000000.0f, 3355443.0f, true},
        {3355444.0f, 5000000.0f, 3355443.0f, true},
        {4000000.0f, 5000000.0f, 3355443.0f, true},
        {5000000.0f, 5000000.0f, 3355443.0f, true},
        {3355443.5f, 5000000.0f, 3355443.0f, true},   // a fraction above the most is cut away too
        {4000000.25f, 5000000.0f, 3355443.0f, true},
        {6000000.0f, 4000000.5f, 3355443.0f, true},   // a balance with a fraction, above the most
        {3355442.5f, 5000000.0f, 3355442.5f, false},  // below the most the fraction stays
        {3355442.5f, 3355442.5f, 3355442.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.wanted) + " of " + std::to_string(c.money));
        EXPECT_EQ(tickets_to_play(c.wanted, c.money), c.played);
        EXPECT_EQ(playable_count(c.wanted, c.money), c.playable);
    }
}

// The buying phase of a round on redirected streams, with a balance set
// beforehand.
struct Buying {
    fakes::FakePlatform p;
    Console console{p.display, p.streams};
    LineEditor editor{console, p.keyboard, p.streams};
    RandomSource random{p.clock};
    ChannelTable channels{p.files};
    GameState state;
    Game game{state, console, editor, random, channels};

    Buying(float money, const std::string& typed) {
        console.start_console();
        state.money = money;
        p.streams.in = typed;
        buy_tickets(game);
    }
};

TEST(Buying, ACountAboveTheMostIsCutToItAndOnlyThatIsCharged) {
    for (const char* typed : {"4000000\r", "3355443.5\r", "5000000\r"}) {
        SCOPED_TRACE(typed);
        const Buying b(5000000.0f, typed);
        EXPECT_EQ(b.p.streams.out.find("Redo from start"), std::string::npos);
        EXPECT_EQ(b.state.tickets_wanted, 3355443.0f);
        EXPECT_EQ(b.state.money, 1644557.0f);
        EXPECT_NE(b.channels.find(TICKET_CHANNEL), nullptr);
    }
}

TEST(Buying, AFractionBelowTheMostIsAskedAgainBeforeAnythingIsCharged) {
    const Buying b(5000000.0f, "3355442.5\r7\r");
    EXPECT_EQ(b.p.streams.out,
              "enter amount of tickets? 3355442.5\r\n\r\nRedo from start\r\n"
              "enter amount of tickets? 7\r\n");
    EXPECT_EQ(b.state.tickets_wanted, 7.0f);
    EXPECT_EQ(b.state.money, 4999993.0f);
}

}  // namespace
}  // namespace zarvell
