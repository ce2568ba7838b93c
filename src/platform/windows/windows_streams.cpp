#include "platform/windows/windows_streams.h"

#include "platform/windows/break_signal.h"
#include "platform/windows/error_reason.h"

namespace zarvell::platform::windows {

bool is_console(HANDLE handle) {
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetFileType(handle) == FILE_TYPE_CHAR &&
           GetConsoleMode(handle, &mode) != 0;
}

WindowsStreams::WindowsStreams()
    : input_(GetStdHandle(STD_INPUT_HANDLE)),
      output_(GetStdHandle(STD_OUTPUT_HANDLE)),
      stdin_console_(is_console(input_)),
      stdout_console_(is_console(output_)) {}

IoResult WindowsStreams::write_stdout(std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD n = 0;
        if (WriteFile(output_, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &n, nullptr) != 0 && n > 0) {
            done += n;
            continue;
        }
        // A closed pipe or a full disk is a refusal; only device and medium
        // faults are reported as such.
        const Reason r = reason_from_error(GetLastError());
        return {done, is_device_fault(r) ? r : Reason::other};
    }
    return {done, Reason::ok};
}

ByteRead WindowsStreams::read_stdin_byte() {
    // A break from the console counts before the next byte; one that comes
    // while the read waits on a pipe counts when the read returns.
    if (take_break_request()) return {ByteStatus::brk, 0};
    std::uint8_t b = 0;
    DWORD n = 0;
    // A pipe whose writer is gone reports ERROR_BROKEN_PIPE: the end, as is a
    // read of nothing.
    if (ReadFile(input_, &b, 1, &n, nullptr) != 0 && n == 1) return {ByteStatus::byte, b};
    return {ByteStatus::end, 0};
}

}  // namespace zarvell::platform::windows
