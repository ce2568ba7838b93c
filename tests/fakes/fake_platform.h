#pragma once
#include "fakes/fake_display.h"
#include "fakes/fake_file_system.h"
#include "fakes/fake_io.h"
#include "platform/platform.h"

namespace zarvell::fakes {

// Every service of the platform in memory, for one test.
struct FakePlatform {
    FakeDisplay display;
    FakeKeyboard keyboard;
    FakeStreams streams;
    FakeClock clock;
    FakeFileSystem files;
    FakeProcess process;

    FakePlatform() = default;
    FakePlatform(int columns, int rows, platform::CellPosition start = {1, 1}) : display(columns, rows, start) {}

    platform::Platform view() { return {display, keyboard, streams, clock, files, process}; }
};

}  // namespace zarvell::fakes
