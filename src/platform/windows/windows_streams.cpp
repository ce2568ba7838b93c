#include "platform/windows/windows_streams.h"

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
      stdout_console_(is_console(output_)),
      reader_(input_) {}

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

ByteRead WindowsStreams::read_stdin_byte() { return reader_.read(); }

}  // namespace zarvell::platform::windows
