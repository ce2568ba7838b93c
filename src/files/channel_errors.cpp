/*
 * Turns a refusal by the operating system into the error number to raise, looked up by the pair of
 * reason and request. Sharing violations and device faults go to device_fault_error before the
 * table is consulted. For the rest the reason picks the row and the request the column, and a
 * reason without a row takes its number from a shared fallback row. Nothing is raised here; the
 * caller does that.
 */
#include "files/channel_errors.h"

#include <array>

#include "runtime/device_fault_error.h"

namespace zarvell {

namespace {

using platform::Reason;
using enum ErrorNumber;

// One column for each ChannelRequest; a new request needs a new entry in every row and in the
// fallback, since an entry left out would silently become a zero value.
constexpr std::size_t REQUESTS = 7;

struct Row {
    Reason reason;
    // resolve, open, reopen, create, seek, transfer, device
    std::array<ErrorNumber, REQUESTS> error;
};

// A file that is missing before anything was created is created, and an open
// that is denied tries a narrower access, before any of these is raised.
constexpr Row ROWS[] = {
    {Reason::file_not_found,
     {bad_file_name, file_not_found, file_not_found, file_not_found,
      bad_record_number, path_file_access_error, device_io_error}},
    {Reason::path_not_found,
     {bad_file_name, path_not_found, path_file_access_error, path_file_access_error,
      bad_record_number, path_file_access_error, device_io_error}},
    {Reason::no_free_handle,
     {bad_file_name, too_many_files, path_file_access_error, path_file_access_error,
      bad_record_number, path_file_access_error, device_io_error}},
    {Reason::access_denied,
     {bad_file_name, path_file_access_error, path_file_access_error, path_file_access_error,
      bad_record_number, path_file_access_error, device_io_error}},
    {Reason::full_directory,
     {bad_file_name, path_file_access_error, path_file_access_error, too_many_files,
      bad_record_number, path_file_access_error, device_io_error}},
    {Reason::bad_name,
     {bad_file_name, path_file_access_error, path_file_access_error, path_file_access_error,
      bad_record_number, path_file_access_error, device_io_error}},
    {Reason::no_such_drive,
     {device_unavailable, path_file_access_error, path_file_access_error, path_file_access_error,
      bad_record_number, path_file_access_error, device_io_error}},
};
constexpr std::array<ErrorNumber, REQUESTS> ANY_OTHER = {
    bad_file_name, path_file_access_error, path_file_access_error, path_file_access_error,
    bad_record_number, path_file_access_error, device_io_error};

}  // namespace

ErrorNumber channel_error(ChannelRequest request, Reason reason) {
    if (reason == Reason::sharing_violation || platform::is_device_fault(reason))
        return device_fault_error(reason);
    // The enumerators count from 0 in the order of the columns: create is 3, so a full directory
    // gives too_many_files there but path_file_access_error for open, which is 1.
    const auto column = static_cast<std::size_t>(request);
    for (const Row& row : ROWS)
        if (row.reason == reason) return row.error[column];
    return ANY_OTHER[column];
}

}  // namespace zarvell
