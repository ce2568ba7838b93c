#include "platform/windows/windows_platform.h"

#include "platform/windows/console_display.h"
#include "platform/windows/console_keyboard.h"
#include "platform/windows/windows_clock.h"
#include "platform/windows/windows_file_system.h"
#include "platform/windows/windows_process.h"
#include "platform/windows/windows_streams.h"

namespace zarvell::platform::windows {

namespace {

HANDLE console_or_none(HANDLE h) { return is_console(h) ? h : INVALID_HANDLE_VALUE; }

// The screen the display draws on: standard output when it is the console,
// else the console itself when the keys come from it (so that what is typed
// shows while the dialogue goes to a file), else none.
HANDLE display_handle(HANDLE input, HANDLE output) {
    if (output != INVALID_HANDLE_VALUE) return output;
    if (input == INVALID_HANDLE_VALUE) return INVALID_HANDLE_VALUE;
    const HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    return console_or_none(screen);
}

}  // namespace

struct WindowsPlatform::Services {
    HANDLE input = console_or_none(GetStdHandle(STD_INPUT_HANDLE));
    HANDLE screen = display_handle(input, console_or_none(GetStdHandle(STD_OUTPUT_HANDLE)));
    ConsoleDisplay display{screen};
    ConsoleKeyboard keyboard{input, &display};
    WindowsStreams streams;
    WindowsClock clock;
    WindowsFileSystem files;
    WindowsProcess process{input, screen};
};

WindowsPlatform::WindowsPlatform() : services_(std::make_unique<Services>()) {}
WindowsPlatform::~WindowsPlatform() = default;

Platform WindowsPlatform::view() {
    Services& s = *services_;
    return {s.display, s.keyboard, s.streams, s.clock, s.files, s.process};
}

}  // namespace zarvell::platform::windows
