/*
 * Byte transfers on descriptors 0, 1 and 2, with the shortfalls of standard output tallied as they
 * happen.
 */
#pragma once
#include "platform/streams.h"

namespace zarvell::platform::posix {

class PosixStreams : public Streams {
public:
    PosixStreams();
    bool stdin_is_console() override { return stdin_console_; }
    bool stdout_is_console() override { return stdout_console_; }
    IoResult write_stdout(std::span<const std::uint8_t> bytes) override;
    ByteRead read_stdin_byte() override;
    LostOutput lost_output() override { return lost_; }
    void write_stderr_line(std::string_view line) override;

private:
    bool stdin_console_;
    bool stdout_console_;
    // A closed pipe (EPIPE) adds to `offered` but not to `lost`; the first loss sets `cause`.
    LostOutput lost_;
};

}  // namespace zarvell::platform::posix
