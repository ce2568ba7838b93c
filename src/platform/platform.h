#pragma once

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/file_system.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "platform/streams.h"

namespace zarvell::platform {

// The operating system as the program sees it: one object of each service.
struct Platform {
    Display& display;
    Keyboard& keyboard;
    Streams& streams;
    Clock& clock;
    FileSystem& files;
    Process& process;
};

}  // namespace zarvell::platform
