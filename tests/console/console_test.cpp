#include "console/console.h"

#include <gtest/gtest.h>

#include "fakes/fake_platform.h"

namespace zarvell {
namespace {

using fakes::FakePlatform;

struct StreamConsole : ::testing::Test {
    FakePlatform p;
    Console console{p.display, p.streams};
    void SetUp() override { console.start_console(); }
};

TEST_F(StreamConsole, LineEndsAreCrLfAndNumbersKeepTheirBlanks) {
    console.print_text("money: $", false);
    console.print_single(5000.0f, true);
    EXPECT_EQ(p.streams.out, "money: $ 5000 \r\n");
    EXPECT_EQ(console.column(), 0);
}

TEST_F(StreamConsole, ItemThatWouldOverrunStartsANewLine) {
    // Column 75 of 80: six characters do not fit, five do.
    console.put_text(std::string(75, 'x'));
    console.print_single(500.0f, false);
    EXPECT_EQ(p.streams.out, std::string(75, 'x') + " 500 ");
    console.put_text("");
    p.streams.out.clear();
    StreamConsole::TearDown();
}

}  // namespace
}  // namespace zarvell
