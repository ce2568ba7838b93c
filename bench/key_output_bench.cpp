// What reaches the terminal while the player types: the bytes and the write
// requests of the display per key typed one at a time at the end of the line,
// for a paste of 40 characters, for a key typed over and one inserted in the
// middle of a 60-character line, and for Backspace at the end of it. The game
// runs in this process on the fake platform, with the real terminal display
// writing into a pipe, so the counts are exact and the same on every run.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fakes/fake_platform.h"
#include "platform/posix/tty_transport.h"
#include "platform/terminal/terminal.h"
#include "program/program.h"

namespace {

struct Counts {
    long bytes = 0;
    long writes = 0;
};

// The terminal display, with what each flush hands to the device counted.
class CountingDisplay : public zarvell::platform::Display {
public:
    CountingDisplay(zarvell::platform::Display& inner, int device_reader) : inner_(inner), reader_(device_reader) {}

    int columns() const override { return inner_.columns(); }
    int rows() const override { return inner_.rows(); }
    zarvell::platform::CellPosition start_cursor() override { return inner_.start_cursor(); }
    void put_run(zarvell::platform::CellPosition at, std::span<const std::uint8_t> chars,
                 zarvell::platform::CellStyle style) override {
        inner_.put_run(at, chars, style);
    }
    void scroll_up(int first_row, int last_row) override { inner_.scroll_up(first_row, last_row); }
    void set_cursor(zarvell::platform::CellPosition at) override { inner_.set_cursor(at); }
    void show_cursor(zarvell::platform::CursorShape shape) override { inner_.show_cursor(shape); }
    void hide_cursor() override { inner_.hide_cursor(); }
    void give_back() override { inner_.give_back(); }
    void bell() override { inner_.bell(); }
    // The display writes all it gathered in one request, so a flush that
    // brought bytes is one write.
    void flush() override {
        inner_.flush();
        char buf[65536];
        long got = 0;
        for (ssize_t n; (n = read(reader_, buf, sizeof buf)) > 0;) got += n;
        if (got > 0) {
            counts.bytes += got;
            ++counts.writes;
        }
    }

    Counts counts;

private:
    zarvell::platform::Display& inner_;
    int reader_;
};

// The scripted keyboard, noting the counts each time a key is asked for.
class NotingKeyboard : public zarvell::platform::Keyboard {
public:
    NotingKeyboard(zarvell::fakes::FakeKeyboard& inner, const CountingDisplay& display, const zarvell::fakes::FakeStreams& streams)
        : inner_(inner), display_(display), streams_(streams) {}

    bool key_waiting() override { return inner_.key_waiting(); }
    zarvell::platform::KeyRead read_key() override {
        Counts now = display_.counts;
        now.bytes += static_cast<long>(streams_.out.size());
        now.writes += streams_.writes;
        at_read.push_back(now);
        return inner_.read_key();
    }
    void flush_keys() override { inner_.flush_keys(); }

    std::vector<Counts> at_read;

private:
    zarvell::fakes::FakeKeyboard& inner_;
    const CountingDisplay& display_;
    const zarvell::fakes::FakeStreams& streams_;
};

constexpr int TYPED = 10;
constexpr int PASTED = 40;
constexpr int LONG_LINE = 60;
constexpr int MIDDLE = 30;

const zarvell::platform::Key HOME{0, 0x47};
const zarvell::platform::Key RIGHT{0, 0x4D};
const zarvell::platform::Key END{0, 0x4F};
const zarvell::platform::Key INS{0, 0x52};
const zarvell::platform::Key BACKSPACE{8, 0x0E};

Counts between(const std::vector<Counts>& at, int from, int to) {
    return {at[to].bytes - at[from].bytes, at[to].writes - at[from].writes};
}

}  // namespace

int main() {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return 1;
    fcntl(pipe_fds[0], F_SETFL, O_NONBLOCK);
    zarvell::fakes::FakePlatform p;
    p.streams.stdin_console = p.streams.stdout_console = true;
    zarvell::platform::posix::TtyTransport pipe_end(-1, pipe_fds[1]);
    zarvell::platform::terminal::Terminal terminal(pipe_end, 127);
    CountingDisplay display(terminal.display(), pipe_fds[0]);
    NotingKeyboard keyboard(p.keyboard, display, p.streams);

    // A line typed key by key, refused; then a pasted line, refused; then a
    // pasted long line, edited in its middle and at its end, refused; then
    // the keyboard goes away.
    p.keyboard.type(std::string(TYPED, 'a') + "\r");
    p.keyboard.paste(std::string(PASTED, 'x'));
    p.keyboard.type("\r");
    p.keyboard.paste(std::string(LONG_LINE, 'y'));
    p.keyboard.press(HOME);
    for (int i = 0; i < MIDDLE; ++i) p.keyboard.press(RIGHT);
    p.keyboard.type("O");
    p.keyboard.press(INS);
    p.keyboard.type("I");
    p.keyboard.press(END);
    p.keyboard.press(BACKSPACE);
    p.keyboard.type("\r");
    zarvell::Program program({display, keyboard, p.streams, p.clock, p.files, p.process});
    program.run();

    // The reads of each line's keys, in order; a key's cost is what goes out
    // from its read to the next read.
    const int paste_start = TYPED + 1;
    const int long_start = paste_start + PASTED + 1;
    const int overwrite = long_start + LONG_LINE + 1 + MIDDLE;
    const int insert = overwrite + 2;
    const int backspace = insert + 2;
    const std::vector<Counts>& at = keyboard.at_read;
    if (static_cast<int>(at.size()) < backspace + 2) return 1;
    const Counts typed = between(at, 0, TYPED);
    const Counts paste = between(at, paste_start, paste_start + PASTED);
    const Counts over = between(at, overwrite, overwrite + 1);
    const Counts inserted = between(at, insert, insert + 1);
    const Counts erased = between(at, backspace, backspace + 1);
    std::printf("%-36s %8s %8s\n", "to the terminal", "bytes", "writes");
    std::printf("%-36s %8.1f %8.1f\n", "per key typed one at a time", static_cast<double>(typed.bytes) / TYPED,
                static_cast<double>(typed.writes) / TYPED);
    std::printf("%-36s %8ld %8ld\n", "for a paste of 40 characters", paste.bytes, paste.writes);
    std::printf("%-36s %8.1f %8.1f\n", "per pasted character", static_cast<double>(paste.bytes) / PASTED,
                static_cast<double>(paste.writes) / PASTED);
    std::printf("%-36s %8ld %8ld\n", "key typed over the middle of 60", over.bytes, over.writes);
    std::printf("%-36s %8ld %8ld\n", "key inserted in the middle of 60", inserted.bytes, inserted.writes);
    std::printf("%-36s %8ld %8ld\n", "Backspace at the end of 60", erased.bytes, erased.writes);
    return 0;
}
