#pragma once
#include "platform/streams.h"
#include "platform/terminal/terminal_transport.h"

namespace zarvell::platform::web {

// Standard input and output of a run in the page are its terminal: output
// goes to the same device as the display, and nothing is ever redirected.
class PageStreams : public Streams {
public:
    explicit PageStreams(terminal::TerminalTransport& device) : device_(device) {}

    bool stdin_is_console() override { return true; }
    bool stdout_is_console() override { return true; }
    IoResult write_stdout(std::span<const std::uint8_t> bytes) override;
    // Only read when standard input is redirected, which it never is here.
    ByteRead read_stdin_byte() override { return {ByteStatus::end, 0}; }

private:
    terminal::TerminalTransport& device_;
};

}  // namespace zarvell::platform::web
