#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace zarvell::platform::posix {

struct WriteOutcome {
    std::size_t count = 0;  // bytes written
    int error = 0;          // errno of the refusal that stopped it; 0 when all went
};

// Writes every byte unless the descriptor refuses. A short write goes on with
// the rest and an interrupted one is made again; "try again" from a
// descriptor someone set non-blocking is no refusal: it waits until the
// descriptor takes bytes. Async-signal-safe (write and poll only).
WriteOutcome write_all(int fd, std::span<const std::uint8_t> bytes);

// The same at an offset of a file, with positioned writes.
WriteOutcome write_all_at(int fd, std::span<const std::uint8_t> bytes, std::int64_t offset);

}  // namespace zarvell::platform::posix
