// The Windows console platform against a real console: run in a
// pseudo-terminal under Wine (tests/screen/wine/wine_console_test.cpp), it checks
// what Wine's console keeps but does not show on a terminal: the cells and
// their attributes, the scrolled band, the cursor's place and size, the key
// events, and the modes given back, also by a child of its own that crashes
// or aborts on the same console. Prints each failed check and exits with
// their count.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "check_count.h"
#include "platform/windows/console_display.h"
#include "platform/windows/console_keyboard.h"
#include "platform/windows/windows_process.h"

namespace {

using namespace zarvell::platform;
using namespace zarvell::platform::windows;

using zarvell::testing::check;
using zarvell::testing::failures;

// Row and column count from 0 in the screen buffer, while the display's positions count from 1.
// The text is cut to the cells actually read, so a failed read gives a short string that fails the
// comparison.
std::wstring cells(HANDLE out, SHORT row, SHORT column, DWORD n) {
    std::wstring text(n, L'\0');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(out, text.data(), n, COORD{column, row}, &read);
    text.resize(read);
    return text;
}

// The low four bits are the text colour and the next four the background. A failed read leaves 0.
WORD attribute_at(HANDLE out, SHORT row, SHORT column) {
    WORD a = 0;
    DWORD read = 0;
    ReadConsoleOutputAttribute(out, &a, 1, COORD{column, row}, &read);
    return a;
}

// Zeroed first, so a failed call gives a window and cursor at 0, 0 instead of stray values.
CONSOLE_SCREEN_BUFFER_INFO info_of(HANDLE out) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(out, &info);
    return info;
}

CONSOLE_CURSOR_INFO cursor_of(HANDLE out) {
    CONSOLE_CURSOR_INFO c{};
    GetConsoleCursorInfo(out, &c);
    return c;
}

// Builds one press or one release, so a full keystroke takes two records. The modifier state goes
// in as given: a Shift held down has to be named in each record it covers.
INPUT_RECORD key_record(bool down, WORD vk, WORD scan, wchar_t ch, DWORD state) {
    INPUT_RECORD r{};
    r.EventType = KEY_EVENT;
    r.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
    r.Event.KeyEvent.wRepeatCount = 1;
    r.Event.KeyEvent.wVirtualKeyCode = vk;
    r.Event.KeyEvent.wVirtualScanCode = scan;
    r.Event.KeyEvent.uChar.UnicodeChar = ch;
    r.Event.KeyEvent.dwControlKeyState = state;
    return r;
}

// Draws through the display and reads the result back from the console itself. The steps build on
// each other: the normal and reverse attributes read early are what the scroll and the give-back
// are compared with later.
void check_display(HANDLE out) {
    // Set before the display is made, since the display takes its start from the cursor it finds.
    // Buffer column 9, four rows below the window's top, is row 5, column 10 counted from 1.
    SetConsoleCursorPosition(out, COORD{9, static_cast<SHORT>(info_of(out).srWindow.Top + 4)});
    ConsoleDisplay display(out);
    // The base for all the reads below: display row r is buffer row top + r - 1, so row 2 is read
    // at top + 1.
    const SHORT top = info_of(out).srWindow.Top;
    check(display.start_cursor().row == 5 && display.start_cursor().column == 10, "the start is the cursor found");

    // In code page 437, 0xC9 is the double-lined upper left corner (U+2554) and 0x82 is e acute
    // (U+00E9). The A shows that plain ASCII passes unchanged.
    const std::uint8_t box[] = {0xC9, 0x82, 'A'};
    display.put_run({2, 3}, box, CellStyle::normal);
    check(cells(out, static_cast<SHORT>(top + 1), 2, 3) == L"\u2554\u00E9A", "code page 437 shows as its glyphs");
    const WORD normal = attribute_at(out, static_cast<SHORT>(top + 1), 2);
    const std::uint8_t key[] = {' '};
    display.put_run({3, 1}, key, CellStyle::reverse);
    const WORD reverse = attribute_at(out, static_cast<SHORT>(top + 2), 0);
    // Light grey on black, 0x07, has to become 0x70. Only the low byte holds colours, so the mask
    // keeps other attribute bits out of the comparison.
    check((reverse & 0xFF) == (((normal & 0x0F) << 4) | ((normal & 0xF0) >> 4)), "reverse video swaps the colours");

    // Each row carries its own number, so the cells tell where it went: scrolling rows 2 to 4 has
    // to turn 1 2 3 4 5 into 1 3 4 blank 5.
    const std::uint8_t r1[] = {'1'}, r2[] = {'2'}, r3[] = {'3'}, r4[] = {'4'}, r5[] = {'5'};
    display.put_run({1, 1}, r1, CellStyle::normal);
    display.put_run({2, 1}, r2, CellStyle::normal);
    display.put_run({3, 1}, r3, CellStyle::normal);
    display.put_run({4, 1}, r4, CellStyle::normal);
    display.put_run({5, 1}, r5, CellStyle::normal);
    display.scroll_up(2, 4);
    check(cells(out, top, 0, 1) == L"1", "a row above the band stays");
    check(cells(out, static_cast<SHORT>(top + 1), 0, 1) == L"3", "the band moves up one row");
    check(cells(out, static_cast<SHORT>(top + 2), 0, 1) == L"4", "the band moves up one row, its last too");
    check(cells(out, static_cast<SHORT>(top + 3), 0, 1) == L" ", "the band's last row is blank");
    check(cells(out, static_cast<SHORT>(top + 4), 0, 1) == L"5", "a row below the band stays");

    // A band from the window's top row, as the game scrolls: moved by its
    // scroll, and by the cells written again that a failed scroll falls
    // back to.
    const struct {
        bool rewritten;
        const char* what;
    } top_bands[] = {{false, "the band from the top row scrolls"}, {true, "the band written again moves up"}};
    // The rows are drawn afresh in each pass because the pass before has moved them. Row 2 is in
    // reverse, which shows that attributes move along with their characters, and the emptied row 3
    // must come back in the normal colours.
    for (const auto& band : top_bands) {
        display.put_run({1, 1}, r1, CellStyle::normal);
        display.put_run({2, 1}, r2, CellStyle::reverse);
        display.put_run({3, 1}, r3, CellStyle::normal);
        display.put_run({4, 1}, r4, CellStyle::normal);
        if (band.rewritten) check(display.rewrite_band_up(1, 3), "the band can be written again");
        else display.scroll_up(1, 3);
        const bool moved = cells(out, top, 0, 1) == L"2" && attribute_at(out, top, 0) == reverse &&
                           cells(out, static_cast<SHORT>(top + 1), 0, 1) == L"3" &&
                           cells(out, static_cast<SHORT>(top + 2), 0, 1) == L" " &&
                           attribute_at(out, static_cast<SHORT>(top + 2), 0) == normal &&
                           cells(out, static_cast<SHORT>(top + 3), 0, 1) == L"4";
        check(moved, band.what);
    }
    // Reading a fault also clears it, so this one read answers for everything drawn so far.
    check(display.fault() == Reason::ok, "a display that worked reports no fault");

    display.set_cursor({4, 7});
    const COORD at = info_of(out).dwCursorPosition;
    check(at.X == 6 && at.Y == top + 3, "the cursor goes where it is set");
    // One column past the edge, where a cursor stands after a full row is written. With 80
    // columns, column 81 has to leave it at X 79, the last cell.
    display.set_cursor({4, display.columns() + 1});
    check(info_of(out).dwCursorPosition.X == display.columns() - 1, "behind the last column the cursor waits on it");

    // Noted before a shape is shown, as this is the size the give-back has to restore.
    const DWORD start_size = cursor_of(out).dwSize;
    display.show_cursor(CursorShape::block);
    const CONSOLE_CURSOR_INFO block = cursor_of(out);
    display.show_cursor(CursorShape::underline);
    const CONSOLE_CURSOR_INFO underline = cursor_of(out);
    check(block.bVisible && underline.bVisible, "a shown cursor is visible");
    check(block.dwSize > underline.dwSize, "the insert cursor is taller than the overwrite cursor");
    display.hide_cursor();
    check(!cursor_of(out).bVisible, "a hidden cursor is not visible");
    // The key line is drawn and then announced with set_key_line, so that give_back has a row to
    // blank. The cursor is still hidden here, which makes its return visible to the check too.
    const std::uint8_t key_line[] = {'1', ' ', ' '};
    display.put_run({display.rows(), 1}, key_line, CellStyle::reverse);
    display.set_key_line(display.rows(), true);
    display.give_back();
    check(cursor_of(out).bVisible && cursor_of(out).dwSize == start_size, "the cursor is given back as found");
    const auto bottom = static_cast<SHORT>(top + display.rows() - 1);
    check(cells(out, bottom, 0, 3) == L"   " && attribute_at(out, bottom, 1) == normal,
          "the key line's row is blank in the colours found at the end");
}

// A console whose handle is gone can show nothing: whatever the display
// does on it next is a device fault, reported once.
void check_lost_console() {
    const struct {
        void (*draw)(ConsoleDisplay&);
        const char* what;
    } draws[] = {
        {[](ConsoleDisplay& d) {
             const std::uint8_t text[] = {'x'};
             d.put_run({1, 1}, text, CellStyle::normal);
         },
         "a run on a lost console is a device fault"},
        {[](ConsoleDisplay& d) { d.scroll_up(1, 3); },
         "a scroll on a lost console is a device fault"},
        {[](ConsoleDisplay& d) { d.set_cursor({2, 2}); },
         "the cursor on a lost console is a device fault"},
        {[](ConsoleDisplay& d) { d.take_screen_change(); },
         "a lost console's size is a device fault"},
    };
    for (const auto& draw : draws) {
        // Each case opens a handle of its own to the console's screen, so closing it leaves the
        // program's standard output usable for the next case.
        const HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        // The display has to be made while the handle still works; only then is the console taken
        // away from it.
        ConsoleDisplay display(screen);
        CloseHandle(screen);
        draw.draw(display);
        // The second failing call shows that repeated failures leave one report: the first fault()
        // returns the device fault and the next returns ok.
        draw.draw(display);
        check(display.fault() == Reason::device_fault, draw.what);
        check(display.fault() == Reason::ok, "the fault is reported once");
    }
}

// Sizes the buffer and puts a window over all of it, from row 0. Returns whether both of those
// calls worked.
bool set_size(HANDLE out, SHORT columns, SHORT rows) {
    // The window may never be larger than the buffer: a smaller window first.
    const SMALL_RECT small{0, 0, 0, 0};
    SetConsoleWindowInfo(out, TRUE, &small);
    // The rectangle's right and bottom edges are inclusive, so 80 columns end at 79.
    const SMALL_RECT window{0, 0, static_cast<SHORT>(columns - 1), static_cast<SHORT>(rows - 1)};
    // The buffer goes first because the window must fit inside it; if that fails, the window is
    // not tried.
    return SetConsoleScreenBufferSize(out, COORD{columns, rows}) != 0 && SetConsoleWindowInfo(out, TRUE, &window) != 0;
}

// The console made taller under the program: its size event ends the wait
// for a key, once, and the display takes the new size, the cursor in it,
// and blanks the key line left above the new bottom row.
void check_resize(HANDLE in, HANDLE out) {
    DWORD mode = 0;
    GetConsoleMode(in, &mode);
    // Without this mode the console puts no size events into the input, and the wait below would
    // have nothing to find.
    SetConsoleMode(in, mode | ENABLE_WINDOW_INPUT);
    const CONSOLE_SCREEN_BUFFER_INFO found = info_of(out);
    ConsoleDisplay display(out);
    // Given the display as well, unlike in check_keyboard, so that reading a key can report a
    // changed screen.
    ConsoleKeyboard keyboard(in, &display);
    // Events left from before are dropped, so what ends the wait below comes from the resize.
    keyboard.flush_keys();
    const int rows = display.rows();
    const std::uint8_t key_line[] = {'1', 'L'};
    display.put_run({rows, 1}, key_line, CellStyle::reverse);
    display.set_key_line(rows, true);
    display.set_cursor({3, 5});
    check(set_size(out, found.dwSize.X, static_cast<SHORT>(rows + 5)), "the console can be made taller");
    check(WaitForSingleObject(in, 2000) == WAIT_OBJECT_0, "a size event comes");
    const KeyRead read = keyboard.read_key();
    check(read.status == KeyStatus::screen_changed, "the size event ends the wait for a key");
    check(display.screen_changed(), "the display knows of the change");
    const ChangedScreen change = display.take_screen_change();
    check(change.change == ScreenChange::resized && display.rows() == rows + 5, "the display takes the new rows");
    check(change.cursor.row == 3 && change.cursor.column == 5, "the cursor is where it stood");
    check(!display.screen_changed(), "the change is taken once");
    // set_size has put the window at row 0, so the old bottom row, counted from 1, is buffer row
    // rows - 1 with no window top to add.
    check(cells(out, static_cast<SHORT>(rows - 1), 0, 2) == L"  ", "the key line left above the bottom is blanked");
    // Starts on the last column but one: with 80 columns, a and b fill columns 79 and 80, and c
    // must neither show nor wrap to the start of the next row.
    const std::uint8_t wide[] = {'a', 'b', 'c'};
    display.put_run({2, display.columns() - 1}, wide, CellStyle::normal);
    check(cells(out, 1, static_cast<SHORT>(display.columns() - 2), 2) == L"ab" && cells(out, 2, 0, 1) != L"c",
          "what passes the window's edge is not drawn");
    // The size found is put back for the checks that follow. The flush comes last, as this resize
    // can queue a size event of its own.
    set_size(out, found.dwSize.X, found.dwSize.Y);
    SetConsoleMode(in, mode);
    keyboard.flush_keys();
}

void check_keyboard(HANDLE in) {
    ConsoleKeyboard keyboard(in);
    keyboard.flush_keys();
    check(!keyboard.key_waiting(), "no key waits after a flush");
    // Five records that make three keys: the release of Left and the press of Shift alone have to
    // be skipped. They are queued together before the first read, so no read has to wait for
    // typing.
    const INPUT_RECORD typed[] = {
        key_record(true, VK_LEFT, 0x4B, 0, LEFT_CTRL_PRESSED), key_record(false, VK_LEFT, 0x4B, 0, LEFT_CTRL_PRESSED),
        key_record(true, VK_SHIFT, 0x2A, 0, SHIFT_PRESSED), key_record(true, 'A', 0x1E, L'A', SHIFT_PRESSED),
        key_record(true, VK_RETURN, 0x1C, L'\r', 0),
    };
    DWORD written = 0;
    WriteConsoleInputW(in, typed, sizeof typed / sizeof typed[0], &written);
    check(keyboard.key_waiting(), "a written key event waits");
    const KeyRead first = keyboard.read_key();
    const KeyRead second = keyboard.read_key();
    const KeyRead third = keyboard.read_key();
    // A key holds a character and a scan code. Left arrives from the console with scan code 0x4B,
    // and the held Ctrl turns it into 0x73 with character 0.
    check(first.status == KeyStatus::key && first.key == Key{0, 0x73}, "Ctrl-Left is scan code 0x73");
    check(second.key == Key{'A', 0}, "Shift-A types A, and Shift alone is no key");
    check(third.key == Key{13, 0}, "Enter is 13");
    check(!keyboard.key_waiting(), "releases are no keys");
    // Writes just the first record, the press of Ctrl-Left, so that the flush has a real key to
    // drop.
    WriteConsoleInputW(in, typed, 1, &written);
    keyboard.flush_keys();
    check(!keyboard.key_waiting(), "a flush drops the keys typed");
}

// Notes the modes and code pages, lets the platform take the console and give it back, then
// compares. The inner block ends the process object before the console is read again.
void check_process(HANDLE in, HANDLE out) {
    DWORD in_mode = 0, out_mode = 0;
    GetConsoleMode(in, &in_mode);
    GetConsoleMode(out, &out_mode);
    const UINT cp = GetConsoleCP(), output_cp = GetConsoleOutputCP();
    {
        WindowsProcess process(in, out);
        process.start();
        DWORD running = 0;
        GetConsoleMode(in, &running);
        check((running & (ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT)) == 0,
              "keys come one by one, unechoed, Ctrl-C among them");
        // Hidden on purpose, behind the platform's back, so that the visible cursor checked at the
        // end can only come from the give-back.
        CONSOLE_CURSOR_INFO hidden{25, FALSE};
        SetConsoleCursorInfo(out, &hidden);
        process.give_back();
    }
    DWORD after_in = 0, after_out = 0;
    GetConsoleMode(in, &after_in);
    GetConsoleMode(out, &after_out);
    check(after_in == in_mode && after_out == out_mode, "the console's modes are given back");
    check(GetConsoleCP() == cp && GetConsoleOutputCP() == output_cp, "the code pages are given back");
    check(cursor_of(out).bVisible, "the cursor is shown again");
}

// The crash the child makes: an exception no one handles. The filter found
// before the platform's ends the process with its code, as Windows would
// after its own report.
LONG WINAPI end_with_exception_code(EXCEPTION_POINTERS* exception) {
    ExitProcess(exception->ExceptionRecord->ExceptionCode);
}

// A child on the same console that takes it and then crashes or aborts.
[[noreturn]] void take_console_and_fail(HANDLE in, HANDLE out, bool crash) {
    // Set before the platform starts, so that it is the earlier filter. Set afterwards, it would
    // replace the platform's, and the console would not be given back on a crash.
    SetUnhandledExceptionFilter(end_with_exception_code);
    WindowsProcess process(in, out);
    process.start();
    if (crash) RaiseException(EXCEPTION_ACCESS_VIOLATION, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    std::abort();
}

// Starts this same program again with one argument, which main takes as the order to fail. With no
// creation flags the child shares this console, so the parent can see what state it leaves.
// Returns the exit code, or 0xFFFFFFFF when the child cannot be started.
DWORD run_child(const wchar_t* how) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // Quoted because the path may contain spaces. It is kept in a string of its own since
    // CreateProcessW needs a command line it may write to.
    std::wstring command = L"\"" + std::wstring(self) + L"\" " + how;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child) == 0)
        return 0xFFFFFFFF;
    // A child still running after ten seconds reports STILL_ACTIVE (259), which matches neither
    // expected code, so a hang counts as a failed check.
    WaitForSingleObject(child.hProcess, 10000);
    DWORD code = 0xFFFFFFFF;
    GetExitCodeProcess(child.hProcess, &code);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return code;
}

void check_failing_ends(HANDLE in) {
    DWORD found = 0;
    GetConsoleMode(in, &found);
    // The exit code proves that the failure was passed on after the clean-up and not swallowed:
    // the exception's own code for a crash, and 3, with which the Microsoft C runtime ends an
    // abort.
    const struct {
        const wchar_t* how;
        DWORD exit_code;
        const char* what;
    } ends[] = {
        {L"crash", EXCEPTION_ACCESS_VIOLATION, "a crash gives the console back and goes on as a crash"},
        {L"abort", 3, "an abort gives the console back and goes on as an abort"},
    };
    for (const auto& end : ends) {
        const DWORD code = run_child(end.how);
        DWORD after = 0;
        GetConsoleMode(in, &after);
        check(code == end.exit_code && after == found, end.what);
        // Put back by hand, so that a child that left the mode changed fails its own check and not
        // the next one's.
        SetConsoleMode(in, found);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    // With an argument this is the child of run_child, and the call does not return: "crash"
    // raises the exception, and another word aborts.
    if (argc > 1) take_console_and_fail(in, out, std::string(argv[1]) == "crash");
    check_display(out);
    check_lost_console();
    check_keyboard(in);
    check_resize(in, out);
    check_process(in, out);
    check_failing_ends(in);
    std::printf("%s\r\n", failures == 0 ? "console checks passed" : "console checks failed");
    return failures;
}
