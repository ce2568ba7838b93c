#include "files/channel_errors.h"

#include <array>

#include "runtime/device_fault_error.h"

namespace zarvell {

namespace {

using platform::Reason;

constexpr std::size_t REQUESTS = 7;

struct Row {
    Reason reason;
    // resolve, open, reopen, create, seek, transfer, device
    std::array<std::uint8_t, REQUESTS> error;
};

// A file that is missing before anything was created is created, and an open
// that is denied tries a narrower access, before any of these is raised.
constexpr Row ROWS[] = {
    {Reason::file_not_found, {64, 53, 53, 53, 63, 75, 57}},
    {Reason::path_not_found, {64, 76, 75, 75, 63, 75, 57}},
    {Reason::no_free_handle, {64, 67, 75, 75, 63, 75, 57}},
    {Reason::access_denied, {64, 75, 75, 75, 63, 75, 57}},
    {Reason::full_directory, {64, 75, 75, 67, 63, 75, 57}},
    {Reason::bad_name, {64, 75, 75, 75, 63, 75, 57}},
    {Reason::no_such_drive, {68, 75, 75, 75, 63, 75, 57}},
};
constexpr std::array<std::uint8_t, REQUESTS> ANY_OTHER = {64, 75, 75, 75, 63, 75, 57};

}  // namespace

std::uint8_t channel_error(ChannelRequest request, Reason reason) {
    if (reason == Reason::sharing_violation || platform::is_device_fault(reason))
        return device_fault_error(reason);
    const auto column = static_cast<std::size_t>(request);
    for (const Row& row : ROWS)
        if (row.reason == reason) return row.error[column];
    return ANY_OTHER[column];
}

}  // namespace zarvell
