#pragma once
#include <string>
#include <vector>

namespace zarvell::testing {

// One step of a screen case (tests/screen/cases/README tells the verbs).
struct CaseStep {
    int line = 0;  // in the case's file, for the messages
    std::string verb;
    std::string argument;
};

// A screen case as read from its file: how the game is started, then the
// keys and the checks in order.
struct ScreenCase {
    std::string name;  // the file's name without .txt
    std::string clock;  // empty: the real clock
    bool storage_refused = false;
    std::vector<CaseStep> steps;
};

ScreenCase read_screen_case(const std::string& path);
// Every case of a folder, by name.
std::vector<ScreenCase> read_screen_cases(const std::string& folder);
// The bytes a `keys` step sends.
std::string unescape_keys(const std::string& text);

}  // namespace zarvell::testing
