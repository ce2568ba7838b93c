// Lines typed with random keys (or read from a redirected standard input) on
// the fake platform, on screens of any size and with any start. Checks that
// the editor stays on the screen, hands over at most 255 characters, shows
// on the screen exactly the line it returns, and writes exactly that line to
// a redirected standard output.
// Longest input: 1024 bytes.
#include <algorithm>
#include <cstdint>
#include <string>

#include "console/console.h"
#include "editor/line_editor.h"
#include "fakes/fake_platform.h"
#include "fuzz_check.h"
#include "key_script.h"
#include "runtime/run_time_error.h"

namespace {

using zarvell::fuzz::require;
using zarvell::fuzz::script_keys;

constexpr std::size_t HEADER = 5;

struct Screen {
    const zarvell::fakes::FakeDisplay& display;
    int width;

    // The character at a place counted from the top left, row by row.
    char at(int place) const { return display.at(place / width + 1, place % width + 1); }
};

void check_line(const std::string& line, const zarvell::Console& console, int rows) {
    require(line.size() <= 255, "a line holds at most 255 characters");
    require(line.find_first_of("\r\n") == std::string::npos, "a line holds no line end");
    require(console.cursor_row() >= 1 && console.cursor_row() <= rows - 1, "the cursor stays in the text area");
    require(console.cursor_column() >= 1 && console.cursor_column() <= console.line_width() + 1,
            "the cursor stays on its row or just behind it");
}

}  // namespace

// Header: the modes (bit 0: keys from the keyboard, else bytes of standard
// input; bit 1: output on the screen, else redirected), the screen's columns
// and rows, and the start row and column.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < HEADER) return 0;
    const bool keyboard = (data[0] & 1) != 0;
    const bool screen = (data[0] & 2) != 0;
    const int columns = 1 + data[1] % 100;
    const int rows = 2 + data[2] % 30;
    zarvell::fakes::FakePlatform p(columns, rows, {1 + data[3] % rows, 1 + data[4] % columns});
    p.streams.stdin_console = keyboard;
    p.streams.stdout_console = screen;
    if (keyboard) script_keys(p.keyboard, data + HEADER, size - HEADER);
    else p.streams.in.assign(reinterpret_cast<const char*>(data + HEADER), size - HEADER);

    zarvell::Console console(p.display, p.streams);
    console.start_console();
    zarvell::LineEditor editor(console, p.keyboard, p.streams);
    const bool quiet = !keyboard && !screen;
    const Screen shown{p.display, console.line_width()};
    for (;;) {
        const std::size_t out_before = p.streams.out.size();
        const int scrolls_before = p.display.scrolls;
        const int start = (console.cursor_row() - 1) * console.line_width() + console.cursor_column() - 1;
        std::string line;
        try {
            line = editor.edit_line();
        } catch (const zarvell::BreakKey&) {
            console.end_line();
            continue;
        } catch (const zarvell::KeyboardGone&) {
            require(keyboard, "only a keyboard that is gone ends the editing");
            break;
        } catch (const zarvell::RunTimeError& error) {
            require(!keyboard && error.number() == zarvell::ErrorNumber::input_past_end_of_file,
                    "only the end of standard input raises an error");
            break;
        }
        check_line(line, console, rows);
        // The bells of a redirected output ring into it while the line is
        // edited, before the line is written out; no typed character is a 7.
        const std::string written = p.streams.out.substr(out_before);
        const std::size_t bells = std::min(written.find_first_not_of('\a'), written.size());
        require(screen ? written.empty() : written.substr(bells) == line,
                "a redirected output receives the bells and the line, a screen nothing");
        if (!quiet && p.display.scrolls == scrolls_before) {
            for (std::size_t i = 0; i < line.size(); ++i)
                require(shown.at(start + static_cast<int>(i)) == line[i], "the screen shows the line");
        }
        // As number entry ends the line, on the screen too when only the
        // output is redirected.
        console.end_line();
        if (keyboard && !screen) console.put_char_to_screen('\r');
    }
    return 0;
}
