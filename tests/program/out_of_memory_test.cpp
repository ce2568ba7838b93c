#include <gtest/gtest.h>

#include <new>
#include <string>

#include "fakes/fake_platform.h"
#include "program/program.h"

namespace zarvell {
namespace {

using fakes::FakePlatform;

// Standard output whose write number `fail_at` (from 1) either finds no
// memory or meets a device fault.
class FailingStreams : public fakes::FakeStreams {
public:
    enum class How { no_memory, device_fault };
    int fail_at = 0;
    How how = How::no_memory;

    platform::IoResult write_stdout(std::span<const std::uint8_t> bytes) override {
        if (writes + 1 != fail_at) return FakeStreams::write_stdout(bytes);
        ++writes;
        if (how == How::no_memory) throw std::bad_alloc();
        return {0, platform::Reason::device_fault};
    }
};

// A display that finds no memory when the console asks where the cursor is.
class DisplayWithoutMemory : public fakes::FakeDisplay {
public:
    platform::CellPosition start_cursor() override { throw std::bad_alloc(); }
};

// A process that finds no memory once it has taken the terminal.
class ProcessWithoutMemory : public fakes::FakeProcess {
public:
    void start() override {
        FakeProcess::start();
        throw std::bad_alloc();
    }
};

std::string address_of_report(const std::string& out) {
    const std::string at = " at address ";
    const auto found = out.rfind(at);
    return found == std::string::npos ? "no report" : out.substr(found + at.size(), 9);
}

struct Outcome {
    int exit_code;
    std::string out;
};

Outcome play_failing(int write, FailingStreams::How how) {
    FakePlatform p;
    p.clock.time = {13, 0, 0, 0};
    p.clock.step_hundredths = 1;
    FailingStreams streams;
    streams.in = "1\r";
    streams.fail_at = write;
    streams.how = how;
    Program program({p.display, p.keyboard, streams, p.clock, p.files, p.process});
    return {program.run(), streams.out};
}

// Memory that runs out in any write of a round is reported at the game's
// call that was writing, the same place as a fault of the device there.
TEST(OutOfMemory, InPlayItIsReportedAtTheGamesCallThatWasRunning) {
    FakePlatform p;
    p.clock.time = {13, 0, 0, 0};
    p.clock.step_hundredths = 1;
    p.streams.in = "1\r";
    Program(p.view()).run();
    const int writes = p.streams.writes;
    ASSERT_GT(writes, 10);
    // The last write is the report of the input's end.
    for (int write = 1; write < writes; ++write) {
        SCOPED_TRACE("write " + std::to_string(write));
        const Outcome no_memory = play_failing(write, FailingStreams::How::no_memory);
        const Outcome fault = play_failing(write, FailingStreams::How::device_fault);
        EXPECT_EQ(no_memory.exit_code, 255);
        EXPECT_NE(no_memory.out.find("\r\nOut of memory in module ZARVELL  at address "), std::string::npos);
        EXPECT_EQ(address_of_report(no_memory.out), address_of_report(fault.out));
        EXPECT_NE(address_of_report(no_memory.out), "0000:0000");
    }
}

// Memory that runs out while the terminal is taken, or while the console
// starts on it, gives the terminal back and says so at the cursor.
TEST(OutOfMemory, AtStartItIsTheStartUpTextAndTheTerminalIsGivenBack) {
    FakePlatform p;
    p.streams.stdin_console = true;
    DisplayWithoutMemory display;
    ProcessWithoutMemory process;
    struct Case {
        const char* name;
        platform::Platform platform;
        fakes::FakeProcess& process;
    };
    const Case cases[] = {
        {"taking the terminal", {p.display, p.keyboard, p.streams, p.clock, p.files, process}, process},
        {"starting the console", {display, p.keyboard, p.streams, p.clock, p.files, p.process}, p.process},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.streams.out.clear();
        EXPECT_EQ(Program(c.platform).run(), 255);
        EXPECT_EQ(p.streams.out, "Out of memory");
        EXPECT_EQ(c.process.starts, 1);
        EXPECT_EQ(c.process.give_backs, 1);
        EXPECT_EQ(p.keyboard.reads, 0);
    }
}

}  // namespace
}  // namespace zarvell
