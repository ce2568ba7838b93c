#pragma once
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace zarvell::testing {

// One step of a screen case (tests/screen/cases/README tells the verbs).
struct CaseStep {
    int line = 0;  // in the case's file, for the messages
    std::string verb;
    std::string argument;
    std::string except;  // the platform that does not check it, or empty
};

// The platforms that play the cases: "pty" (libvterm), "page" (xterm.js in
// Chromium), "wine" (the Windows console under Wine, in a pty).
bool plays_step(const CaseStep& step, const std::string& platform);

// A screen case as read from its file: how the game is started, then the
// keys and the checks in order.
struct ScreenCase {
    std::string name;  // the file's name without .txt
    std::string clock;  // empty: the real clock
    bool storage_refused = false;
    std::string before;  // on the screen before the start, as the bytes a terminal is sent
    std::set<std::string> skipped;  // the platforms that do not play it
    std::vector<CaseStep> steps;
};

// A case is named by its file in the tests' names and messages.
inline void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

ScreenCase read_screen_case(const std::string& path);
// Every case of a folder, by name.
std::vector<ScreenCase> read_screen_cases(const std::string& folder);
// The bytes a `keys` step sends.
std::string unescape_keys(const std::string& text);

}  // namespace zarvell::testing
