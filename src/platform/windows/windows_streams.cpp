#include "platform/windows/windows_streams.h"

#include <string>
#include <string_view>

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

namespace {

// A pipe whose reader went away (as behind `| more` ended early): closing,
// closed, or with no process on its other end.
bool is_reader_gone(DWORD error) {
    return error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA || error == ERROR_PIPE_NOT_CONNECTED;
}

// A process started without a standard output has no handle for it, or one
// that is not a handle: that output is the null device, which takes all.
bool is_missing(HANDLE handle) { return handle == nullptr || handle == INVALID_HANDLE_VALUE; }

std::string utf8_of(std::wstring_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring wide_of(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), n);
    return out;
}

// The system's own words for an error, in UTF-8 (they are in the user's
// language, not always ASCII), without the line end it puts after them; its
// number where it has none.
std::string words_of(DWORD error) {
    wchar_t text[256] = {};
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                             sizeof text / sizeof text[0], nullptr);
    while (n > 0 && (text[n - 1] == L'\n' || text[n - 1] == L'\r' || text[n - 1] == L' ' || text[n - 1] == L'.')) --n;
    return n > 0 ? utf8_of({text, n}) : "system error " + std::to_string(error);
}

}  // namespace

IoResult WindowsStreams::write_stdout(std::span<const std::uint8_t> bytes) {
    lost_.offered += bytes.size();
    if (is_missing(output_)) return {bytes.size(), Reason::ok};
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD n = 0;
        if (WriteFile(output_, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &n, nullptr) != 0 && n > 0) {
            done += n;
            continue;
        }
        const DWORD error = GetLastError();
        // A handle that is none is no standard output, as a missing one.
        if (error == ERROR_INVALID_HANDLE) {
            output_ = nullptr;
            return {bytes.size(), Reason::ok};
        }
        // A closed pipe or a full disk is a refusal; only device and medium
        // faults are reported as such.
        if (!is_reader_gone(error)) {
            if (lost_.lost == 0) lost_.cause = words_of(error);
            lost_.lost += bytes.size() - done;
        }
        const Reason r = reason_from_error(error);
        return {done, is_device_fault(r) ? r : Reason::other};
    }
    return {done, Reason::ok};
}

// The line is UTF-8. A console takes it as wide text, whatever its code
// page; a file or a pipe gets it in the system's ANSI code page, as the
// system's words came before.
void WindowsStreams::write_stderr_line(std::string_view line) {
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    std::wstring text = wide_of(line);
    text += L"\r\n";
    DWORD n = 0;
    if (is_console(error)) {
        WriteConsoleW(error, text.data(), static_cast<DWORD>(text.size()), &n, nullptr);
        return;
    }
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) WideCharToMultiByte(CP_ACP, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
    WriteFile(error, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
}

ByteRead WindowsStreams::read_stdin_byte() { return reader_.read(); }

}  // namespace zarvell::platform::windows
