#pragma once
#include <cstdint>

namespace zarvell {

// The numbers of the run-time errors, each named once; the message of each is
// in the message table.
enum class ErrorNumber : std::uint8_t {
    illegal_function_call = 5,
    overflow = 6,
    out_of_memory = 7,
    division_by_zero = 11,
    type_mismatch = 13,
    device_timeout = 24,
    device_fault = 25,
    out_of_paper = 27,
    bad_file_name_or_number = 52,
    file_not_found = 53,
    file_already_open = 55,
    device_io_error = 57,
    disk_full = 61,
    input_past_end_of_file = 62,
    bad_record_number = 63,
    bad_file_name = 64,
    too_many_files = 67,
    device_unavailable = 68,
    permission_denied = 70,
    disk_not_ready = 71,
    disk_media_error = 72,
    path_file_access_error = 75,
    path_not_found = 76,
    unprintable_error = 255,
};

// The number as the 8-bit field of a code and of the message table holds it.
constexpr std::uint8_t number_of(ErrorNumber number) { return static_cast<std::uint8_t>(number); }

}  // namespace zarvell
