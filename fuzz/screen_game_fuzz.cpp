// The whole program on a fake screen of any size, from any start, played
// with random keys. Every run must end as one of the program's ends, with
// every channel closed and the screen and the process given back, and never
// draw outside the screen (the fake display refuses that).
// A whole game's input is kept short, as for the redirected game.
// Longest input: 256 bytes.
#include <cstdint>
#include <string>

#include "fakes/fake_platform.h"
#include "fuzz_check.h"
#include "key_script.h"
#include "program/program.h"

namespace {

using zarvell::fuzz::require;

constexpr std::size_t HEADER = 4;
constexpr int HANG_UP = 129;

bool screen_shows(const zarvell::fakes::FakeDisplay& display, const std::string& line) {
    for (int r = 1; r <= display.rows(); ++r)
        if (display.row_trimmed(r) == line) return true;
    return false;
}

}  // namespace

// Header: the screen's columns and rows, the start row and column; then the
// keys (see key_script.h).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < HEADER) return 0;
    const int columns = 1 + data[0] % 100;
    const int rows = 2 + data[1] % 30;
    zarvell::fakes::FakePlatform p(columns, rows, {1 + data[2] % rows, 1 + data[3] % columns});
    p.streams.stdin_console = p.streams.stdout_console = true;
    zarvell::fuzz::script_keys(p.keyboard, data + HEADER, size - HEADER);
    p.clock.time = {13, 0, 0, 0};
    p.clock.step_hundredths = 7;
    int exit_code = -1;
    {
        zarvell::Program program(p.view());
        exit_code = program.run();
    }
    require(exit_code == 0 || exit_code == HANG_UP, "the game ends by its end, the break or the hang-up");
    require(p.streams.out.empty(), "nothing goes to standard output when it is the screen");
    require(p.files.open_handles() == 0, "every channel is closed");
    require(p.process.starts == 1 && p.process.give_backs >= 1, "the process is given back");
    require(p.display.given_back() && p.display.cursor_visible(), "the cursor is given back");
    const zarvell::platform::CellPosition at = p.display.cursor();
    require(at.row >= 1 && at.row <= rows && at.column >= 1 && at.column <= columns + 1, "the cursor is on the screen");
    // The last texts show where the screen is wide enough for them, and tall
    // enough that the line end behind them does not scroll them away.
    const bool room = rows >= 3;
    if (exit_code == 0 && p.process.pauses == 1 && room && columns >= 31)
        require(screen_shows(p.display, "Hit any key to return to system"), "the break asks for a key");
    if (exit_code == 0 && p.process.pauses == 0 && room && columns >= 29)
        require(screen_shows(p.display, "out of money!! game over!! :("), "the game over shows");
    return 0;
}
