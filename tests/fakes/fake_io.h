#pragma once
#include <deque>
#include <string>
#include <vector>

#include "fakes/call_failures.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "platform/streams.h"

namespace zarvell::fakes {

enum class StreamCall { write_stdout, read_stdin };

// How a call fails: a write writes the first `count` bytes and says
// `reason`; a read meets a break from outside before its byte (the byte
// stays for the next read).
struct StreamFailure {
    platform::Reason reason = platform::Reason::other;
    std::size_t count = 0;
};

// Standard streams in memory: stdout is a byte sink, stdin a script of bytes.
class FakeStreams : public platform::Streams {
public:
    bool stdin_is_console() override { return stdin_console; }
    bool stdout_is_console() override { return stdout_console; }
    platform::IoResult write_stdout(std::span<const std::uint8_t> bytes) override;
    platform::ByteRead read_stdin_byte() override;
    platform::LostOutput lost_output() override { return lost; }
    void write_stderr_line(std::string_view line) override { err += std::string(line) + '\n'; }

    bool stdin_console = false;
    bool stdout_console = false;
    std::string out;          // every byte written to stdout
    int writes = 0;           // write requests
    std::string in;           // what stdin still holds
    std::size_t in_pos = 0;
    // The calls to fail; a refused write's bytes are counted as lost.
    CallFailures<StreamCall, StreamFailure> failures;
    platform::LostOutput lost;
    std::string err;          // every line written to stderr
};

// A scripted keyboard. A key is either typed ahead (already waiting when the
// editor asks) or arrives later (the editor sees no key waiting before it).
class FakeKeyboard : public platform::Keyboard {
public:
    bool key_waiting() override;
    platform::KeyRead read_key() override;
    // Drops the keys already waiting; keys that arrive later stay.
    void flush_keys() override;

    // Characters typed one at a time, each arriving after the last is handled.
    void type(const std::string& chars);
    // Characters that are all waiting at once, as from a paste.
    void paste(const std::string& chars);
    void press(platform::Key key, bool typed_ahead = false);
    void extended(std::uint8_t scan) { press({0, scan}); }
    void break_from_outside();
    void hang_up();
    // The screen changes while a key is awaited.
    void screen_change();

    struct Entry {
        platform::KeyRead read;
        bool typed_ahead = false;
    };
    std::deque<Entry> script;
    int reads = 0;
    int flushes = 0;
};

class FakeClock : public platform::Clock {
public:
    platform::TimeOfDay now() override;
    platform::TimeOfDay time{};
    std::deque<platform::TimeOfDay> schedule;  // readings to give first, in order
    int step_hundredths = 0;                   // then the time moves on by this much per reading
    int reads = 0;
};

class FakeProcess : public platform::Process {
public:
    void start() override { ++starts; }
    void give_back() override { ++give_backs; }
    void pause() override { ++pauses; }
    bool window_closes_at_end() override { return window_closes; }
    void ending(platform::EndKind kind) override { ends.push_back(kind); }
    int starts = 0;
    std::vector<platform::EndKind> ends;
    bool window_closes = false;
    int give_backs = 0;
    int pauses = 0;
};

}  // namespace zarvell::fakes
