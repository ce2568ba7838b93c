#pragma once
#include <cstddef>
#include <cstdint>

namespace zarvell::platform {

// Why the operating system refused or cut short a request. The layers above
// turn these into error numbers, each in one table of its own.
enum class Reason : std::uint8_t {
    ok,
    // refusals that callers tell apart
    file_not_found,
    path_not_found,
    no_free_handle,
    access_denied,
    sharing_violation,
    full_directory,
    bad_name,        // a name the file system cannot take
    no_such_drive,   // a drive that does not exist, or no current directory
    other,           // any other refusal
    // device and medium faults: reported at once, never retried or asked of the user
    write_protected,
    unit_unknown,
    drive_not_ready,
    media_unknown,
    out_of_paper,
    write_fault,
    device_not_ready,
    device_fault,    // any other device or medium fault
};

constexpr bool is_device_fault(Reason r) { return r >= Reason::write_protected; }

// The count a transfer moved, and why it stopped short when it did.
struct IoResult {
    std::size_t count = 0;
    Reason reason = Reason::ok;
};

}  // namespace zarvell::platform
