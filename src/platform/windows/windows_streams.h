#pragma once
#include "platform/streams.h"
#include "platform/windows/stdin_reader.h"
#include "platform/windows/win32.h"

namespace zarvell::platform::windows {

// Whether a handle is a console (a character device that has console modes);
// a file, a pipe or another device such as NUL is not.
bool is_console(HANDLE handle);

// Standard input and output as handles: bytes as they are, no translation.
// Standard input is read on a thread of its own, so that the break ends a
// read that waits.
class WindowsStreams : public Streams {
public:
    WindowsStreams();
    bool stdin_is_console() override { return stdin_console_; }
    bool stdout_is_console() override { return stdout_console_; }
    IoResult write_stdout(std::span<const std::uint8_t> bytes) override;
    ByteRead read_stdin_byte() override;
    LostOutput lost_output() override { return lost_; }
    void write_stderr_line(std::string_view line) override;

private:
    HANDLE input_;
    HANDLE output_;
    bool stdin_console_;
    bool stdout_console_;
    LostOutput lost_;
    StdinReader reader_;
};

}  // namespace zarvell::platform::windows
