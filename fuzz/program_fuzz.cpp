// The whole program on the fake platform, both standard streams redirected,
// fed random bytes as its input, with a clock that moves on. Every run must
// end with the game over, the break (a Ctrl-C byte) or the report of the
// input's end, with every channel closed and the process given back.
// A whole game's input is kept short: each run is a game of a few thousand
// tickets at most, a count above the balance buying only the balance.
// Longest input: 64 bytes.
#include <cstdint>
#include <regex>
#include <string>

#include "fakes/fake_platform.h"
#include "fuzz_check.h"
#include "program/program.h"

namespace {

using zarvell::fuzz::require;

const std::string GAME_OVER = "out of money!! game over!! :(\r\n";
// The bells of the lost line rang into the output before it was lost.
const std::regex END_OF_INPUT(
    "enter amount of tickets\\? \a*\r\nInput past end of file in module ZARVELL  at address [0-9A-F]{4}:[0-9A-F]{4}\r\n$");

bool ends_with(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// Input is cut to a size where one run costs at most a few thousand tickets
// (a count above the balance buys the balance), so each run stays quick.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zarvell::fakes::FakePlatform p;
    p.streams.in.assign(reinterpret_cast<const char*>(data), size);
    p.clock.time = {13, 0, 0, 0};
    p.clock.step_hundredths = 7;
    int exit_code = -1;
    {
        zarvell::Program program(p.view());
        exit_code = program.run();
    }
    const std::string& out = p.streams.out;
    require(exit_code == 0 || exit_code == 255, "the program ends with 0 or 255");
    if (exit_code == 0)
        require(ends_with(out, GAME_OVER) || ends_with(out, "*Break*"), "exit code 0 follows the game over or the break");
    else require(std::regex_search(out, END_OF_INPUT), "exit code 255 follows the end of the input, at a prompt");
    require(p.files.open_handles() == 0, "every channel is closed");
    require(p.process.starts == 1 && p.process.give_backs >= 1, "the process is given back");
    require(p.keyboard.reads == 0, "redirected input never waits for a key");
    return 0;
}
