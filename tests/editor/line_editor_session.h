#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "editor/line_editor.h"
#include "fakes/fake_platform.h"
#include "runtime/run_time_error.h"

namespace zarvell::testing {

namespace keys {
using platform::Key;
constexpr Key extended(std::uint8_t scan) { return {0, scan}; }
constexpr Key LEFT = extended(0x4B);
constexpr Key RIGHT = extended(0x4D);
constexpr Key HOME = extended(0x47);
constexpr Key END = extended(0x4F);
constexpr Key UP = extended(0x48);
constexpr Key DOWN = extended(0x50);
constexpr Key PGUP = extended(0x49);
constexpr Key CTRL_LEFT = extended(0x73);
constexpr Key CTRL_RIGHT = extended(0x74);
constexpr Key CTRL_END = extended(0x75);
constexpr Key CTRL_HOME = extended(0x77);
constexpr Key CTRL_PGDN = extended(0x76);
constexpr Key INS = extended(0x52);
constexpr Key DEL = extended(0x53);
constexpr Key CTRL_BREAK = extended(0x00);
constexpr Key F1 = extended(0x3B);
constexpr Key F10 = extended(0x44);
constexpr Key F11 = extended(0x85);
constexpr Key F12 = extended(0x86);
constexpr Key BACKSPACE{8, 0x0E};
constexpr Key TAB{9, 0x0F};
constexpr Key ENTER{13, 0x1C};
constexpr Key ESC{27, 0x01};
constexpr Key CTRL_A{1, 0x1E};
constexpr Key CTRL_C{3, 0x2E};
constexpr Key CTRL_T{20, 0x14};
}  // namespace keys

// One step of a key script: characters typed one at a time, characters
// pasted (all waiting at once), or one key.
struct Step {
    std::string chars;
    platform::Key key{};
    bool is_key = false;
    bool pasted = false;
    Step(const char* s) : chars(s) {}
    Step(std::string s) : chars(std::move(s)) {}
    Step(platform::Key k) : key(k), is_key(true) {}
};

inline Step pasted(std::string s) {
    Step step(std::move(s));
    step.pasted = true;
    return step;
}

inline void script(fakes::FakeKeyboard& keyboard, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        if (step.is_key) keyboard.press(step.key, step.pasted);
        else if (step.pasted) keyboard.paste(step.chars);
        else keyboard.type(step.chars);
    }
}

// A display that also notes whether the cursor mark was visible while
// something was written.
class WatchedDisplay : public fakes::FakeDisplay {
public:
    using FakeDisplay::FakeDisplay;
    void put_run(platform::CellPosition at, std::span<const std::uint8_t> chars,
                 platform::CellStyle style) override {
        if (cursor_visible()) ++writes_with_mark;
        FakeDisplay::put_run(at, chars, style);
    }
    int writes_with_mark = 0;
};

// The keyboard of the fake platform, noting the cursor mark at every read and
// running a test's action before a given read.
class WatchedKeyboard : public platform::Keyboard {
public:
    WatchedKeyboard(fakes::FakeKeyboard& keys, fakes::FakeDisplay& display) : keys_(keys), display_(display) {}

    struct Seen {
        bool visible;
        platform::CursorShape shape;
        platform::CellPosition at;
        int writes;  // the display's writes so far
    };

    bool key_waiting() override { return keys_.key_waiting(); }
    platform::KeyRead read_key() override {
        const int n = static_cast<int>(seen.size());
        if (auto it = before_read.find(n); it != before_read.end()) it->second();
        seen.push_back({display_.cursor_visible(), display_.cursor_shape(), display_.cursor(), display_.writes});
        return keys_.read_key();
    }
    void flush_keys() override { keys_.flush_keys(); }

    std::vector<Seen> seen;
    std::map<int, std::function<void()>> before_read;  // by the 0-based number of the read

private:
    fakes::FakeKeyboard& keys_;
    fakes::FakeDisplay& display_;
};

struct Mode {
    bool keyboard = true;  // standard input is the console
    bool screen = true;    // standard output is the console
};

// A started console and an editor over the fake platform.
struct Session {
    explicit Session(Mode mode = {}, int columns = 80, int rows = 25, platform::CellPosition start = {1, 1})
        : display(columns, rows, start), keyboard(p.keyboard, display), console(display, p.streams) {
        p.streams.stdin_console = mode.keyboard;
        p.streams.stdout_console = mode.screen;
        console.start_console();
        editor = std::make_unique<LineEditor>(console, keyboard, p.streams);
    }

    std::string edit(const std::vector<Step>& steps, bool ends_line = true) {
        script(p.keyboard, steps);
        return editor->edit_line(ends_line);
    }
    // The place of the cursor mark at the last read, as a position in a line
    // that started at row 1, column 1.
    int cursor_at_last_read() const {
        const platform::CellPosition at = keyboard.seen.back().at;
        return (at.row - 1) * display.columns() + at.column - 1;
    }

    fakes::FakePlatform p;
    WatchedDisplay display;
    WatchedKeyboard keyboard;
    Console console;
    std::unique_ptr<LineEditor> editor;
};

}  // namespace zarvell::testing
