#include "platform/windows/console_state.h"

#include <atomic>

namespace zarvell::platform::windows {

namespace {

struct Noted {
    HANDLE input = INVALID_HANDLE_VALUE;
    HANDLE output = INVALID_HANDLE_VALUE;
    bool input_mode_known = false;
    DWORD input_mode = 0;
    bool output_mode_known = false;
    DWORD output_mode = 0;
    UINT input_code_page = 0;
    UINT output_code_page = 0;
    bool cursor_known = false;
    CONSOLE_CURSOR_INFO cursor{};
    bool attributes_known = false;
    WORD attributes = 0;
};

Noted noted;
std::atomic<bool> taken{false};

constexpr DWORD KEY_INPUT_OFF = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_MOUSE_INPUT |
                                ENABLE_WINDOW_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT;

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
    if (noted.input_mode_known) SetConsoleMode(noted.input, noted.input_mode & ~KEY_INPUT_OFF);
    // The bell goes through the console's own output, which must sound it
    // rather than put a sign in the cell at the cursor.
    if (noted.output_mode_known) SetConsoleMode(noted.output, noted.output_mode | ENABLE_PROCESSED_OUTPUT);
    taken = true;
}

void give_console_back() {
    if (!taken.exchange(false)) return;
    if (noted.input_mode_known) SetConsoleMode(noted.input, noted.input_mode);
    if (noted.output_mode_known) SetConsoleMode(noted.output, noted.output_mode);
    if (noted.cursor_known) {
        CONSOLE_CURSOR_INFO shown = noted.cursor;
        shown.bVisible = TRUE;
        SetConsoleCursorInfo(noted.output, &shown);
    }
    if (noted.attributes_known) SetConsoleTextAttribute(noted.output, noted.attributes);
    if (noted.input_code_page != 0) SetConsoleCP(noted.input_code_page);
    if (noted.output_code_page != 0) SetConsoleOutputCP(noted.output_code_page);
}

}  // namespace zarvell::platform::windows
