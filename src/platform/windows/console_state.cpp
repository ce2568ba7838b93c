/*
 * Notes the console's settings, changes its modes for the program's run and puts the noted values
 * back. note_console must come before take_console, which derives the new modes from the noted
 * ones, and give_console_back does nothing unless take_console came first. A setting that could
 * not be read is not written back.
 */
#include "platform/windows/console_state.h"

#include "platform/windows/handler_state.h"

namespace zarvell::platform::windows {

namespace {

NotedConsole& noted = handler_state.noted;
std::atomic<bool>& taken = handler_state.console_taken;

// Input bits cleared while the program runs; the others stay as found. A found mode of 0x1F7 loses
// 0x217 and gains ENABLE_WINDOW_INPUT (0x08), which makes 0x1E8.
constexpr DWORD KEY_INPUT_OFF = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_MOUSE_INPUT |
                                ENABLE_VIRTUAL_TERMINAL_INPUT;

}  // namespace

void note_console(HANDLE input, HANDLE output) {
    noted.input = input;
    noted.output = output;
    if (input != INVALID_HANDLE_VALUE) noted.input_mode_known = GetConsoleMode(input, &noted.input_mode) != 0;
    if (output != INVALID_HANDLE_VALUE) {
        noted.output_mode_known = GetConsoleMode(output, &noted.output_mode) != 0;
        noted.cursor_known = GetConsoleCursorInfo(output, &noted.cursor) != 0;
        CONSOLE_SCREEN_BUFFER_INFO info{};
        noted.attributes_known = GetConsoleScreenBufferInfo(output, &info) != 0;
        noted.attributes = info.wAttributes;
    }
    noted.input_code_page = GetConsoleCP();
    noted.output_code_page = GetConsoleOutputCP();
}

void take_console() {
    // The size events tell the display that the console's size changed.
    if (noted.input_mode_known) SetConsoleMode(noted.input, (noted.input_mode & ~KEY_INPUT_OFF) | ENABLE_WINDOW_INPUT);
    // The bell goes through the console's own output, which must sound it
    // rather than put a sign in the cell at the cursor.
    if (noted.output_mode_known) SetConsoleMode(noted.output, noted.output_mode | ENABLE_PROCESSED_OUTPUT);
    taken = true;
}

void give_console_back() {
    // The exchange lets one caller through when several threads end the process at once; the
    // others return without waiting for it to finish.
    if (!taken.exchange(false)) return;
    if (noted.input_mode_known) SetConsoleMode(noted.input, noted.input_mode);
    if (noted.output_mode_known) SetConsoleMode(noted.output, noted.output_mode);
    if (noted.cursor_known) {
        // The cursor gets its noted size back but is made visible even if it was found hidden.
        CONSOLE_CURSOR_INFO shown = noted.cursor;
        shown.bVisible = TRUE;
        SetConsoleCursorInfo(noted.output, &shown);
    }
    if (noted.attributes_known) SetConsoleTextAttribute(noted.output, noted.attributes);
    if (noted.input_code_page != 0) SetConsoleCP(noted.input_code_page);
    if (noted.output_code_page != 0) SetConsoleOutputCP(noted.output_code_page);
}

}  // namespace zarvell::platform::windows
