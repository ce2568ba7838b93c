// How many writes reach the display while a line is edited: one for each key
// that changes the screen, none for one that changes nothing, and one for
// each group of keys typed ahead.
#include <gtest/gtest.h>

#include "editor/line_editor_session.h"

namespace zarvell::testing {
namespace {

using namespace keys;

// The writes made between one read of a key and the next, for every key.
std::vector<int> writes_per_key(const Session& s) {
    std::vector<int> per_key;
    const auto& seen = s.keyboard.seen;
    for (std::size_t i = 1; i < seen.size(); ++i) per_key.push_back(seen[i].writes - seen[i - 1].writes);
    return per_key;
}

struct WritesCase {
    const char* name;
    std::vector<Step> keys;  // the line's keys before Enter
    std::vector<int> writes;  // between each key's read and the next
};

const std::vector<WritesCase> WRITES_CASES = {
    {"typed keys", {"abc"}, {1, 1, 1}},
    {"keys that change nothing", {"ab", F1, END, "\n", RIGHT, F12}, {1, 1, 0, 0, 0, 1, 0}},
    {"a move, a shape, a rewrite inside the line", {"abc", LEFT, INS, "X", HOME, DEL}, {1, 1, 1, 1, 1, 1, 1, 1}},
    {"the bell, and the cursor at the end of a row", {UP, std::string(12, 'a')},
     {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {"the key line", {"a", CTRL_T, CTRL_T}, {1, 1, 1}},
};

TEST(LineEditorWrites, EachKeyThatChangesTheScreenIsOneWriteAndAnyOtherNone) {
    for (const WritesCase& c : WRITES_CASES) {
        SCOPED_TRACE(c.name);
        Session s({}, 10, 25);
        std::vector<Step> keys = c.keys;
        keys.push_back(ENTER);
        s.edit(keys);
        EXPECT_EQ(writes_per_key(s), c.writes);
    }
}

TEST(LineEditorWrites, KeysTypedAheadAreOneWritePerGroupOfSixteen) {
    for (const bool insert : {false, true}) {
        SCOPED_TRACE(insert ? "inserted before a text" : "at the end");
        Session s;
        std::vector<Step> keys;
        if (insert) keys = {"xyz", HOME, INS};
        const int before_paste = insert ? 5 : 0;  // the reads before the paste
        keys.push_back(pasted(std::string(40, 'p')));
        keys.push_back(ENTER);
        const std::string line = s.edit(keys);
        EXPECT_EQ(line, std::string(40, 'p') + (insert ? "xyz" : ""));
        const auto& seen = s.keyboard.seen;
        // From the read of the first pasted key to the read of Enter: 16, 16
        // and 8 characters.
        ASSERT_EQ(static_cast<int>(seen.size()), before_paste + 41);
        EXPECT_EQ(seen.back().writes - seen[static_cast<std::size_t>(before_paste)].writes, 3);
    }
}

TEST(LineEditorWrites, RedirectedInputShownOnTheScreenIsOneWritePerGroup) {
    Session s({.keyboard = false, .screen = true});
    s.p.streams.in = std::string(40, 'r') + "\r";
    const int before = s.display.writes;
    EXPECT_EQ(s.editor->edit_line(), std::string(40, 'r'));
    // Three groups and the cursor's return at Enter.
    EXPECT_EQ(s.display.writes - before, 4);
}

TEST(LineEditorWrites, AKeyInsideTheLineRewritesOnlyFromWhereItChangedAndOnlyWhatMoved) {
    const struct {
        const char* name;
        std::vector<Step> keys;  // after a line of 60 with the cursor at 30
        std::string line;
        int chars_put;
    } cases[] = {
        {"typed over", {"O"}, std::string(30, 'y') + "O" + std::string(29, 'y'), 1},
        {"inserted", {INS, "I"}, std::string(30, 'y') + "I" + std::string(30, 'y'), 31},
        {"deleted", {DEL}, std::string(59, 'y'), 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        script(s.p.keyboard, {pasted(std::string(60, 'y')), HOME});
        for (int i = 0; i < 30; ++i) s.p.keyboard.press(RIGHT);
        script(s.p.keyboard, c.keys);
        // The last of the case's keys comes after the 60 pasted, Home and the
        // 30 steps right; what it writes comes before the next read.
        const int measured = 60 + 1 + 30 + static_cast<int>(c.keys.size()) - 1;
        int before = 0;
        int after = 0;
        s.keyboard.before_read[measured] = [&] { before = s.display.chars_put; };
        s.keyboard.before_read[measured + 1] = [&] { after = s.display.chars_put; };
        script(s.p.keyboard, {ENTER});
        EXPECT_EQ(s.editor->edit_line(), c.line);
        EXPECT_EQ(after - before, c.chars_put);
    }
}

}  // namespace
}  // namespace zarvell::testing
