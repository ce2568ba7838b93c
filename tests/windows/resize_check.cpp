// zarvell.exe on a console that is resized under it, run in a pseudo-terminal
// under Wine by tests/screen/wine/wine_console_test.cpp: Wine's console does
// not follow a resized terminal, so this program, on the same console,
// starts the game, types to it with key events, makes the console taller,
// then shorter, then moves its window down and right in a larger buffer, and
// reads the cells: the key line goes to the window's bottom row and the text
// goes on in the text area, whose width stays. Then once more with the window
// scrolled back into the history when the size changes: the history is left
// alone. Prints each failed check and exits with their count.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/windows/win32.h"

namespace {

// The failed checks are printed once the game has ended: printed before, they
// would stand among the cells the checks read.
std::vector<const char*> failed;

void check(bool ok, const char* what) {
    if (!ok) failed.push_back(what);
}

HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);

std::wstring row(int r) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(out, &info);
    std::wstring text(static_cast<std::size_t>(info.dwSize.X), L'\0');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(out, text.data(), info.dwSize.X, COORD{0, static_cast<SHORT>(r - 1)}, &read);
    text.resize(read);
    while (!text.empty() && text.back() == L' ') text.pop_back();
    return text;
}

// Waits up to five seconds for row r to show the text from the column on
// (0: its first).
bool row_shows(int r, const std::wstring& start, std::size_t column = 0) {
    for (int i = 0; i < 100; ++i) {
        const std::wstring text = row(r);
        if (text.size() >= column && text.compare(column, start.size(), start) == 0) return true;
        Sleep(50);
    }
    return false;
}

void type(const std::wstring& keys, DWORD state = 0) {
    for (const wchar_t c : keys) {
        INPUT_RECORD r[2]{};
        for (int i = 0; i < 2; ++i) {
            r[i].EventType = KEY_EVENT;
            r[i].Event.KeyEvent.bKeyDown = i == 0 ? TRUE : FALSE;
            r[i].Event.KeyEvent.wRepeatCount = 1;
            r[i].Event.KeyEvent.wVirtualKeyCode = c == L'\r' ? VK_RETURN : c < 32 ? static_cast<WORD>('@' + c) : 0;
            r[i].Event.KeyEvent.uChar.UnicodeChar = c;
            r[i].Event.KeyEvent.dwControlKeyState = state;
        }
        DWORD written = 0;
        WriteConsoleInputW(in, r, 2, &written);
    }
}

bool set_rows(SHORT columns, SHORT rows) {
    const SMALL_RECT small{0, 0, 0, 0};
    SetConsoleWindowInfo(out, TRUE, &small);
    const SMALL_RECT window{0, 0, static_cast<SHORT>(columns - 1), static_cast<SHORT>(rows - 1)};
    return SetConsoleScreenBufferSize(out, COORD{columns, rows}) != 0 && SetConsoleWindowInfo(out, TRUE, &window) != 0;
}

// The game started on this console, from the program's own folder.
PROCESS_INFORMATION start_game() {
    wchar_t self[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring game(self, n);
    game = game.substr(0, game.rfind(L'\\')) + L"\\..\\..\\src\\zarvell.exe";
    std::wstring command = L"\"" + game + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child) == 0) {
        child.hProcess = nullptr;
    }
    return child;
}

// Ctrl-C, and the key the break then waits for, asked on a row from `first`
// to `last`.
void end_game(const PROCESS_INFORMATION& child, int first, int last) {
    type(L"\x03", LEFT_CTRL_PRESSED);
    bool asked = false;
    for (int i = 0; i < 100 && !asked; ++i) {
        for (int r = first; r <= last && !asked; ++r)
            asked = row(r).find(L"Hit any key to return to system") != std::wstring::npos;
        Sleep(50);
    }
    check(asked, "the break asks for a key");
    // The keys typed before the pause's end are dropped.
    Sleep(400);
    type(L"x");
    WaitForSingleObject(child.hProcess, 10000);
    DWORD code = 1;
    GetExitCodeProcess(child.hProcess, &code);
    check(code == 0, "the game ends with the break");
}

// Taller, then shorter, the window showing the whole buffer; then the
// window moved down and right in a larger buffer.
void resized_in_view(SHORT columns) {
    const PROCESS_INFORMATION child = start_game();
    if (child.hProcess == nullptr) {
        check(false, "the game starts");
        return;
    }
    check(row_shows(3, L"enter amount of tickets?"), "the game asks");
    type(L"\x14", LEFT_CTRL_PRESSED);  // Ctrl-T: the key line
    check(row_shows(25, L"1"), "the key line is on the bottom row");

    check(set_rows(columns, 30), "the console is made taller");
    check(row_shows(30, L"1"), "the key line goes to the new bottom row");
    check(row(25).empty(), "the old bottom row is blank");
    type(L"1\r");
    check(row_shows(9, L"enter amount of tickets?"), "the game goes on below its text");

    check(set_rows(columns, 20), "the console is made shorter");
    check(row_shows(20, L"1"), "the key line goes to the shorter console's bottom row");
    type(L"1\r1\r");
    check(row_shows(19, L"enter amount of tickets?"), "the text scrolls above the new bottom row");
    check(row(20).rfind(L"1", 0) == 0, "the key line stays on the bottom row");

    // The buffer grows while the window has moved down in it, its size the
    // same: the game follows the window, not the rows it drew in before.
    check(SetConsoleScreenBufferSize(out, COORD{columns, 40}) != 0, "the buffer is made taller");
    const SMALL_RECT lower{0, 10, static_cast<SHORT>(columns - 1), 29};
    check(SetConsoleWindowInfo(out, TRUE, &lower) != 0, "the window moves down in the buffer");
    check(SetConsoleScreenBufferSize(out, COORD{columns, 50}) != 0, "the buffer grows under the moved window");
    check(row_shows(30, L"1"), "the key line goes to the moved window's bottom row");
    check(row(20).empty(), "the key line's old row is blank");
    type(L"1\r");
    check(row_shows(25, L"enter amount of tickets?"), "the game goes on in the moved window");
    check(row(30).rfind(L"1", 0) == 0, "the key line stays on the moved window's bottom row");
    // The same across: a wider buffer, the window moved right in it.
    const auto wider = static_cast<SHORT>(columns + 10);
    check(SetConsoleScreenBufferSize(out, COORD{wider, 50}) != 0, "the buffer is made wider");
    const SMALL_RECT right{10, 10, static_cast<SHORT>(wider - 1), 29};
    check(SetConsoleWindowInfo(out, TRUE, &right) != 0, "the window moves right in the buffer");
    check(SetConsoleScreenBufferSize(out, COORD{wider, 51}) != 0, "the buffer grows under the window moved right");
    check(row_shows(30, L"1       2", 10), "the key line starts at the moved window's left");

    end_game(child, 11, 30);
}

const std::wstring KEY_LINE_START = L"1       2       3";

// A buffer of 100 rows, the window on its last 25, the game started at the
// window's top below 75 rows of history. The window is scrolled back into
// the history and then the buffer grows by a row, which the game hears of:
// the game's screen stays on its rows (76 to 100), and every row of the
// history stays as it was.
void resized_while_scrolled_back(SHORT columns) {
    constexpr SHORT HISTORY = 75;
    constexpr SHORT HEIGHT = 100;
    const SMALL_RECT small{0, 0, 0, 0};
    SetConsoleWindowInfo(out, TRUE, &small);
    check(SetConsoleScreenBufferSize(out, COORD{columns, HEIGHT}) != 0, "the buffer takes 100 rows");
    const SMALL_RECT bottom{0, HISTORY, static_cast<SHORT>(columns - 1), HEIGHT - 1};
    check(SetConsoleWindowInfo(out, TRUE, &bottom) != 0, "the window shows the buffer's last 25 rows");
    const auto history_line = [](int r) { return L"history " + std::to_wstring(r); };
    for (SHORT r = 0; r < HEIGHT; ++r) {
        const std::wstring text = r < HISTORY ? history_line(r + 1) : L"";
        std::wstring padded = text + std::wstring(static_cast<std::size_t>(columns) - text.size(), L' ');
        DWORD written = 0;
        WriteConsoleOutputCharacterW(out, padded.data(), static_cast<DWORD>(padded.size()), COORD{0, r}, &written);
    }
    SetConsoleCursorPosition(out, COORD{0, HISTORY});
    const PROCESS_INFORMATION child = start_game();
    if (child.hProcess == nullptr) {
        check(false, "the game starts");
        return;
    }
    check(row_shows(HISTORY + 3, L"enter amount of tickets?"), "the game asks below the history");
    type(L"\x14", LEFT_CTRL_PRESSED);
    check(row_shows(HEIGHT, KEY_LINE_START), "the key line is on the buffer's last row");

    const SMALL_RECT back{0, 20, static_cast<SHORT>(columns - 1), 44};
    check(SetConsoleWindowInfo(out, TRUE, &back) != 0, "the window is scrolled back");
    check(SetConsoleScreenBufferSize(out, COORD{columns, HEIGHT + 1}) != 0, "the buffer grows by a row");
    type(L"1\r");
    check(row_shows(HISTORY + 9, L"enter amount of tickets?"), "the game goes on on its own rows");
    check(row_shows(HEIGHT, KEY_LINE_START), "the key line stays on the game's last row");
    bool history_kept = true;
    int key_lines = 0;
    for (int r = 1; r <= HEIGHT + 1; ++r) {
        if (r <= HISTORY) history_kept = history_kept && row(r) == history_line(r);
        key_lines += row(r).rfind(KEY_LINE_START, 0) == 0 ? 1 : 0;
    }
    check(history_kept, "the history above the game is as it was");
    check(key_lines == 1, "one key line");
    end_game(child, HISTORY + 1, HEIGHT);
}

}  // namespace

int main() {
    CONSOLE_SCREEN_BUFFER_INFO found{};
    GetConsoleScreenBufferInfo(out, &found);
    const SHORT columns = found.dwSize.X;
    resized_in_view(columns);
    set_rows(columns, found.dwSize.Y);
    resized_while_scrolled_back(columns);
    set_rows(columns, found.dwSize.Y);
    for (const char* what : failed) std::printf("FAILED: %s\r\n", what);
    std::printf("%s\r\n", failed.empty() ? "resize checks passed" : "resize checks failed");
    return static_cast<int>(failed.size());
}
