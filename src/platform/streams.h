#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/reason.h"

namespace zarvell::platform {

enum class ByteStatus : std::uint8_t {
    byte,   // a byte was read
    end,    // standard input has no more bytes
    brk,    // a break arrived from outside (a signal) before a byte came
};

struct ByteRead {
    ByteStatus status = ByteStatus::byte;
    std::uint8_t byte = 0;
};

// What standard output refused over the run: the bytes lost of those
// offered, and the system's words for the first refusal. A reader that went
// away (a closed pipe, as behind `| head`) takes nothing anyone waits for:
// what it did not take is not counted.
struct LostOutput {
    std::uint64_t lost = 0;
    std::uint64_t offered = 0;
    std::string cause;
};

// Standard input and output as the program's own streams.
class Streams {
public:
    virtual ~Streams() = default;
    // Asked once at start: is the stream the console (a terminal)?
    virtual bool stdin_is_console() = 0;
    virtual bool stdout_is_console() = 0;
    // One request; the count written and, when short, why. A refusal that is
    // not a device or medium fault is `Reason::other`.
    virtual IoResult write_stdout(std::span<const std::uint8_t> bytes) = 0;
    virtual ByteRead read_stdin_byte() = 0;

    // The output lost so far; a stream that never refuses loses nothing.
    virtual LostOutput lost_output() { return {}; }
    // One line on standard error, with the system's line end, unchecked.
    virtual void write_stderr_line(std::string_view line) { (void)line; }
};

}  // namespace zarvell::platform
