/*
 * Holds the fixed texts of errors, prompts and reports in one constant table and finds them by
 * class and number. Lookups scan the table from the top and return views of string literals, so a
 * result stays valid for the whole run and costs no allocation.
 */
#include "runtime/message_table.h"

#include <array>

namespace zarvell {

namespace {

// The class and the number together are the key. The number alone is not unique: 7 is "Out of
// memory", "Hit any key to return to system" or "Out of stack space", depending on the class.
struct Message {
    std::uint8_t number;
    std::uint8_t message_class;
    std::string_view text;
};

constexpr Message error(ErrorNumber number, std::string_view text) {
    return {number_of(number), RUN_TIME_ERRORS, text};
}

// The array takes its size from the list, so a new text needs just a new entry. Order matters only
// if two entries share class and number: the first one is found.
constexpr std::array MESSAGES = {
    error(ErrorNumber::illegal_function_call, "Illegal function call"),
    error(ErrorNumber::overflow, "Overflow"),
    error(ErrorNumber::out_of_memory, "Out of memory"),
    error(ErrorNumber::division_by_zero, "Division by zero"),
    error(ErrorNumber::type_mismatch, "Type mismatch"),
    error(ErrorNumber::device_timeout, "Device timeout"),
    error(ErrorNumber::device_fault, "Device fault"),
    error(ErrorNumber::out_of_paper, "Out of paper"),
    error(ErrorNumber::bad_file_name_or_number, "Bad file name or number"),
    error(ErrorNumber::file_not_found, "File not found"),
    error(ErrorNumber::file_already_open, "File already open"),
    error(ErrorNumber::device_io_error, "Device I/O error"),
    error(ErrorNumber::disk_full, "Disk full"),
    error(ErrorNumber::input_past_end_of_file, "Input past end of file"),
    error(ErrorNumber::bad_record_number, "Bad record number"),
    error(ErrorNumber::bad_file_name, "Bad file name"),
    error(ErrorNumber::too_many_files, "Too many files"),
    error(ErrorNumber::device_unavailable, "Device unavailable"),
    error(ErrorNumber::permission_denied, "Permission denied"),
    error(ErrorNumber::disk_not_ready, "Disk not ready"),
    error(ErrorNumber::disk_media_error, "Disk-media error"),
    error(ErrorNumber::path_file_access_error, "Path/File access error"),
    error(ErrorNumber::path_not_found, "Path not found"),
    error(ErrorNumber::unprintable_error, "Unprintable error"),
    Message{TEXT_REDO_FROM_START, REPORT_TEXTS, "Redo from start"},
    Message{TEXT_HIT_ANY_KEY, REPORT_TEXTS, "Hit any key to return to system"},
    Message{TEXT_IN, REPORT_TEXTS, " in "},
    Message{TEXT_MODULE, REPORT_TEXTS, "module "},
    Message{TEXT_AT_ADDRESS, REPORT_TEXTS, " at address "},
    Message{TEXT_BREAK, REPORT_TEXTS, "*Break*"},
    Message{7, STACK_TEXTS, "Out of stack space"},
    Message{1, START_UP_TEXTS, "Error during run-time initialization"},
    Message{START_UP_OUT_OF_MEMORY, START_UP_TEXTS, "Out of memory"},
    Message{0, START_UP_REPORTS, "R6000\r\n- stack overflow\r\n"},
    Message{2, START_UP_REPORTS, "R6002\r\n- floating point not loaded\r\n"},
    Message{4, START_UP_REPORTS, "R6004\r\n- DOS 2.10 or later required"},
    Message{255, START_UP_REPORTS, "\r\nrun-time error "},
};

}  // namespace

std::string_view message_text(std::uint8_t message_class, std::uint8_t number) {
    if (message_class == 0) message_class = RUN_TIME_ERRORS;
    for (const Message& m : MESSAGES)
        if (m.message_class == message_class && m.number == number) return m.text;
    // An unknown pair still gives printable text, so callers need no check for a missing message;
    // the same words are also the entry for number 255.
    return "Unprintable error";
}

std::string_view error_message(ErrorNumber number) { return message_text(RUN_TIME_ERRORS, number_of(number)); }

}  // namespace zarvell
