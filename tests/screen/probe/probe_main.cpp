// Drives the terminal side of the platform as the game will, for the screen
// tests: it takes the terminal, prints through the console, and answers each
// key it reads with a line "K<n>:<code>:<scan>" (n counts the keys read).
// Keys of its own: q ends it, s prints 30 lines, h hides the cursor and waits
// busily for the next key, Ins switches the cursor shape as insert mode does.
#include <ctime>
#include <string>

#include "console/console.h"
#include "platform/posix/posix_platform.h"

namespace {

using namespace zarvell;

constexpr platform::Key INSERT_KEY{0, 0x52};

void print_lines(Console& console, int count) {
    for (int i = 1; i <= count; ++i) console.print_text("line " + std::to_string(i), true);
}

void wait_busily(platform::Keyboard& keyboard) {
    const timespec tick{0, 10'000'000};
    while (!keyboard.key_waiting()) nanosleep(&tick, nullptr);
}

}  // namespace

int main() {
    platform::posix::PosixPlatform posix;
    platform::Platform p = posix.view();
    p.process.start();
    Console console(p.display, p.streams);
    console.start_console();
    console.print_text("probe ready", true);
    const std::uint8_t glyphs[] = {'G', ':', 1, 0x82, 0xDB, 127};
    console.put_text_to_screen(glyphs);
    console.end_line();

    bool insert = false;
    int count = 0;
    for (bool busy = false;;) {
        if (!busy) p.display.show_cursor(insert ? platform::CursorShape::block : platform::CursorShape::underline);
        p.display.flush();
        if (busy) wait_busily(p.keyboard);
        const platform::KeyRead read = p.keyboard.read_key();
        p.display.hide_cursor();
        busy = false;
        if (read.status == platform::KeyStatus::brk) {
            console.print_text("BREAK", true);
            continue;
        }
        if (read.status == platform::KeyStatus::gone) break;
        if (read.status == platform::KeyStatus::screen_changed) {
            console.follow_screen_change();
            continue;
        }
        ++count;
        console.print_text("K" + std::to_string(count) + ":" + std::to_string(read.key.code) + ":" +
                               std::to_string(read.key.scan),
                           true);
        if (read.key == INSERT_KEY) insert = !insert;
        if (read.key.code == 'q') break;
        if (read.key.code == 's') print_lines(console, 30);
        if (read.key.code == 'h') busy = true;
    }
    console.end_console();
    p.process.give_back();
    return 0;
}
