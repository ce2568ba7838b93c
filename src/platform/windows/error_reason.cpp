#include "platform/windows/error_reason.h"

namespace zarvell::platform::windows {

namespace {

struct Entry {
    std::uint32_t error;
    Reason reason;
};

// The system's error codes by number (winerror.h), so that the table needs no
// system header and is checked on any machine.
constexpr Entry TABLE[] = {
    {0, Reason::ok},
    {2, Reason::file_not_found},        // ERROR_FILE_NOT_FOUND
    {3, Reason::path_not_found},        // ERROR_PATH_NOT_FOUND
    {53, Reason::path_not_found},       // ERROR_BAD_NETPATH
    {67, Reason::path_not_found},       // ERROR_BAD_NET_NAME
    {267, Reason::path_not_found},      // ERROR_DIRECTORY: a file where a folder should be
    {4, Reason::no_free_handle},        // ERROR_TOO_MANY_OPEN_FILES
    {84, Reason::no_free_handle},       // ERROR_OUT_OF_STRUCTURES
    {5, Reason::access_denied},         // ERROR_ACCESS_DENIED, also a folder opened as a file
    {32, Reason::sharing_violation},    // ERROR_SHARING_VIOLATION
    {33, Reason::sharing_violation},    // ERROR_LOCK_VIOLATION
    {108, Reason::sharing_violation},   // ERROR_DRIVE_LOCKED
    {1224, Reason::sharing_violation},  // ERROR_USER_MAPPED_FILE
    // No directory entry could be made.
    {39, Reason::full_directory},       // ERROR_HANDLE_DISK_FULL
    {112, Reason::full_directory},      // ERROR_DISK_FULL
    {82, Reason::full_directory},       // ERROR_CANNOT_MAKE
    {123, Reason::bad_name},            // ERROR_INVALID_NAME
    {161, Reason::bad_name},            // ERROR_BAD_PATHNAME
    {206, Reason::bad_name},            // ERROR_FILENAME_EXCED_RANGE
    {15, Reason::unit_unknown},         // ERROR_INVALID_DRIVE
    {20, Reason::unit_unknown},         // ERROR_BAD_UNIT
    {55, Reason::unit_unknown},         // ERROR_DEV_NOT_EXIST
    {19, Reason::write_protected},      // ERROR_WRITE_PROTECT
    {21, Reason::drive_not_ready},      // ERROR_NOT_READY
    {1112, Reason::drive_not_ready},    // ERROR_NO_MEDIA_IN_DRIVE
    {26, Reason::media_unknown},        // ERROR_NOT_DOS_DISK
    {34, Reason::media_unknown},        // ERROR_WRONG_DISK
    {1785, Reason::media_unknown},      // ERROR_UNRECOGNIZED_MEDIA
    {28, Reason::out_of_paper},         // ERROR_OUT_OF_PAPER
    {29, Reason::write_fault},          // ERROR_WRITE_FAULT
    {121, Reason::device_not_ready},    // ERROR_SEM_TIMEOUT
    {1460, Reason::device_not_ready},   // ERROR_TIMEOUT
    {22, Reason::device_fault},         // ERROR_BAD_COMMAND
    {23, Reason::device_fault},         // ERROR_CRC
    {25, Reason::device_fault},         // ERROR_SEEK
    {27, Reason::device_fault},         // ERROR_SECTOR_NOT_FOUND
    {30, Reason::device_fault},         // ERROR_READ_FAULT
    {31, Reason::device_fault},         // ERROR_GEN_FAILURE
    {1117, Reason::device_fault},       // ERROR_IO_DEVICE
};

}  // namespace

Reason reason_from_error(std::uint32_t error) {
    for (const Entry& e : TABLE)
        if (e.error == error) return e.reason;
    return Reason::other;
}

bool is_out_of_room(std::uint32_t error) { return error == 39 || error == 112; }

}  // namespace zarvell::platform::windows
