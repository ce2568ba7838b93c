// The ticket file's name is matched without regard to the case of ASCII
// letters: a folder copied from a medium that keeps names in capitals has
// its file used, not a second one made beside it.
#include <dirent.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace zarvell {
namespace {

using testing::RunOptions;

// What each file holds before the round: three bytes the game never writes.
const std::string MARK = "ABC";
constexpr std::size_t AFTER_TWO_TICKETS = 43;

std::set<std::string> names_in(const std::string& folder) {
    std::set<std::string> names;
    DIR* d = opendir(folder.c_str());
    if (d == nullptr) return names;
    while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.insert(name);
    }
    closedir(d);
    return names;
}

TEST(FileNameCase, TheFileIsTheOneTheFolderNamesAlikeTheExactNameFirst) {
    const struct {
        const char* what;
        std::vector<std::string> there;  // the folder's files before the round
        std::string used;                // the one that takes the tickets
        bool one_name_a_folder = true;   // a Windows folder holds all the names at once
    } cases[] = {
        {"in capitals", {"ZARVELL.DAT"}, "ZARVELL.DAT"},
        {"in mixed case", {"Zarvell.Dat"}, "Zarvell.Dat"},
        {"the exact name beside one in capitals", {"ZARVELL.DAT", "zarvell.dat"}, "zarvell.dat"},
        {"two alike, the first in byte order", {"Zarvell.dat", "ZARVELL.DAT", "zARVELL.DAT"}, "ZARVELL.DAT", false},
        {"a name that is not alike", {"ZARVELL.DA", "ZARVELL.DAT.BAK"}, "zarvell.dat"},
        {"none", {}, "zarvell.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (testing::under_wine() && !c.one_name_a_folder) continue;
        RunOptions options;
        options.preload = ZARVELL_CLOCK_SHIM;
        options.env["ZARVELL_TEST_CLOCK"] = "15:00:00.00+3";  // a round that is lost
        options.cwd = testing::make_temp_dir();
        for (const std::string& name : c.there) testing::write_file(options.cwd + "/" + name, MARK);
        const auto r = testing::run_binary("2\r", options);
        EXPECT_EQ(r.exit_code, 255);  // the input's end after the round
        EXPECT_NE(r.out.find("money: $ 4998"), std::string::npos) << r.out;
        std::set<std::string> after(c.there.begin(), c.there.end());
        after.insert(c.used);
        EXPECT_EQ(names_in(options.cwd), after);
        for (const std::string& name : after) {
            const std::string held = testing::read_file(options.cwd + "/" + name);
            if (name == c.used) {
                EXPECT_EQ(held.size(), AFTER_TWO_TICKETS) << name;
                const bool was_there = std::find(c.there.begin(), c.there.end(), name) != c.there.end();
                EXPECT_EQ(held.substr(0, MARK.size()) == MARK, was_there) << name;
            } else {
                EXPECT_EQ(held, MARK) << name;
            }
        }
    }
}

}  // namespace
}  // namespace zarvell
