// The rule that picks the entry a file name stands for.
#include "platform/posix/name_case.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zarvell::platform::posix {
namespace {

TEST(NameCase, TheExactNameElseTheFirstAlikeInByteOrderOnlyAsciiLettersFolded) {
    const struct {
        const char* what;
        std::string name;
        std::vector<std::string> entries;
        std::optional<std::string> found;
    } cases[] = {
        {"exact, after an alike one", "zarvell.dat", {"ZARVELL.DAT", "zarvell.dat"}, "zarvell.dat"},
        {"alike, the lowest bytes first", "zarvell.dat", {"zarvell.DAT", "ZARVELL.dat", "Zarvell.dat"}, "ZARVELL.dat"},
        {"a longer or shorter name is another", "zarvell.dat", {"zarvell.da", "zarvell.datx"}, std::nullopt},
        // Only A to Z fold: é and É (UTF-8 C3 A9, C3 89) are two names.
        {"letters beyond ASCII keep their case", "caf\xc3\xa9", {"CAF\xc3\x89"}, std::nullopt},
        {"beside letters beyond ASCII, the ASCII ones fold", "caf\xc3\xa9", {"CAF\xc3\xa9"}, "CAF\xc3\xa9"},
        // [ and { differ as A and a do, but are no letters.
        {"signs that differ as the cases do are two", "a[@", {"A{`"}, std::nullopt},
        {"none", "zarvell.dat", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(entry_for_name(c.name, c.entries), c.found) << c.what;
    }
}

}  // namespace
}  // namespace zarvell::platform::posix
