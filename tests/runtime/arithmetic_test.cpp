#include "runtime/arithmetic.h"

#include <gtest/gtest.h>

#include "runtime/run_time_error.h"

namespace zarvell {
namespace {

TEST(Arithmetic, OverflowAndDivisionByZeroRaiseTheirErrors) {
    auto error_of = [](auto op) {
        try {
            op();
        } catch (const RunTimeError& e) {
            return static_cast<int>(e.number());
        }
        return 0;
    };
    EXPECT_EQ(error_of([] { single_add(3.4e38f, 3.4e38f); }), 6);
    EXPECT_EQ(error_of([] { single_sub(-3.4e38f, 3.4e38f); }), 6);
    EXPECT_EQ(error_of([] { single_div(1.0f, 0.0f); }), 11);
    EXPECT_EQ(error_of([] { single_div(0.0f, 0.0f); }), 6);
    EXPECT_EQ(error_of([] { to_single(1e39); }), 6);
    EXPECT_EQ(error_of([] { single_add(1.0f, 2.0f); }), 0);
    EXPECT_EQ(single_sub(5000.0f, 10.0f), 4990.0f);
}

}  // namespace
}  // namespace zarvell
