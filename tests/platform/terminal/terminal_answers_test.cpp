// The terminal's answers found among typed keys, in the forms terminals give.
#include "platform/terminal/terminal_answers.h"

#include <gtest/gtest.h>

#include <string>

namespace zarvell::platform::terminal {
namespace {

TEST(TerminalAnswers, PositionReportsInEitherFormAmongKeys) {
    const struct {
        const char* what;
        std::string bytes;
        bool found;
        // `end` is one past the report's last byte: in "ab\x1b[1;1Rc" the report fills indexes 2
        // to 7, so `end` is 8, the index of the key c.
        std::size_t at, end;
        CellPosition position;
    } cases[] = {
        {"7-bit", "\x1b[12;34R", true, 0, 8, {12, 34}},
        {"after keys, before keys", "ab\x1b[1;1Rc", true, 2, 8, {1, 1}},
        {"8-bit", "x\x9b" "3;7R", true, 1, 6, {3, 7}},
        {"8-bit continuing a UTF-8 character", "\xe2\x95\x9b" "3;7R", false, 0, 0, {}},
        {"not ended", "\x1b[3;7", false, 0, 0, {}},
        {"no column", "\x1b[3;R", false, 0, 0, {}},
        {"too many digits", "\x1b[123456;1R", false, 0, 0, {}},
    };
    for (const auto& c : cases) {
        const auto found = find_position_answer(c.bytes);
        // A mismatch leaves the whole test here, so the dereferences below are reached only with a
        // value.
        ASSERT_EQ(found.has_value(), c.found) << c.what;
        // Cases that expect no report hold zeros as fillers, which are not compared.
        if (!found) continue;
        EXPECT_EQ(found->at, c.at) << c.what;
        EXPECT_EQ(found->end, c.end) << c.what;
        EXPECT_EQ(found->position.row, c.position.row) << c.what;
        EXPECT_EQ(found->position.column, c.position.column) << c.what;
    }
}

TEST(TerminalAnswers, KindAndShapeReports) {
    EXPECT_EQ(find_kind_answer("\x1b[>83;40903;0c")->kind, 83);
    EXPECT_EQ(find_kind_answer("\x9b>41;390;0c")->kind, 41);
    // A report with ? in place of > is still found, after the key k, but carries no kind.
    const auto primary = find_kind_answer("k\x1b[?6c");
    ASSERT_TRUE(primary);
    EXPECT_EQ(primary->at, 1u);
    EXPECT_FALSE(primary->kind);
    // Without the final c the report has not ended, so nothing is found.
    EXPECT_FALSE(find_kind_answer("\x1b[>83;1"));

    EXPECT_EQ(find_shape_answer("\x1bP1$r6 q\x1b\\")->shape, 6);
    EXPECT_EQ(find_shape_answer("\x90" "0$r2 q\x9c")->shape, 2);
    // The 0 after ESC P marks a reply without a shape: it is found and its extent given, so its
    // seven bytes can be told from the key z.
    const auto cannot_tell = find_shape_answer("\x1bP0$r\x1b\\z");
    ASSERT_TRUE(cannot_tell);
    EXPECT_EQ(cannot_tell->end, 7u);
    EXPECT_FALSE(cannot_tell->shape);
    // The shape is already there, but the string's terminator is not.
    EXPECT_FALSE(find_shape_answer("\x1bP1$r6 q"));
}

TEST(TerminalAnswers, ABegunAnswerAtTheEndIsFound) {
    // Equals the value `begun_answer_at` gives when the bytes end with no answer begun.
    constexpr std::size_t NONE = std::string::npos;
    const struct {
        const char* what;
        std::string bytes;
        // Decides whether ESC P counts as a beginning: the same bytes give 0 with it and NONE
        // without.
        bool with_string;
        std::size_t at;
    } cases[] = {
        {"a lone Esc", "ab\x1b", false, 2},
        {"the start of a position report", "ab\x1b[1;", false, 2},
        {"8-bit", "\x9b" "12", false, 0},
        {"the start of a kind report", "\x1b[>41;3", false, 0},
        {"an ended report and a key", "\x1b[1;1Rx", false, NONE},
        {"a key sequence", "\x1b[A", false, NONE},
        {"a device string when one may come", "\x1bP1$r", true, 0},
        {"a device string when none may", "\x1bP1$r", false, NONE},
        {"nothing", "", false, NONE},
    };
    for (const auto& c : cases) EXPECT_EQ(begun_answer_at(c.bytes, c.with_string), c.at) << c.what;
}

}  // namespace
}  // namespace zarvell::platform::terminal
