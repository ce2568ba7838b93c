#include "runtime/message_table.h"

#include <array>

namespace zarvell {

namespace {

struct Message {
    std::uint8_t number;
    std::uint8_t message_class;
    std::string_view text;
};

constexpr std::array MESSAGES = {
    Message{5, RUN_TIME_ERRORS, "Illegal function call"},
    Message{6, RUN_TIME_ERRORS, "Overflow"},
    Message{7, RUN_TIME_ERRORS, "Out of memory"},
    Message{11, RUN_TIME_ERRORS, "Division by zero"},
    Message{13, RUN_TIME_ERRORS, "Type mismatch"},
    Message{24, RUN_TIME_ERRORS, "Device timeout"},
    Message{25, RUN_TIME_ERRORS, "Device fault"},
    Message{27, RUN_TIME_ERRORS, "Out of paper"},
    Message{52, RUN_TIME_ERRORS, "Bad file name or number"},
    Message{53, RUN_TIME_ERRORS, "File not found"},
    Message{55, RUN_TIME_ERRORS, "File already open"},
    Message{57, RUN_TIME_ERRORS, "Device I/O error"},
    Message{61, RUN_TIME_ERRORS, "Disk full"},
    Message{62, RUN_TIME_ERRORS, "Input past end of file"},
    Message{63, RUN_TIME_ERRORS, "Bad record number"},
    Message{64, RUN_TIME_ERRORS, "Bad file name"},
    Message{67, RUN_TIME_ERRORS, "Too many files"},
    Message{68, RUN_TIME_ERRORS, "Device unavailable"},
    Message{70, RUN_TIME_ERRORS, "Permission denied"},
    Message{71, RUN_TIME_ERRORS, "Disk not ready"},
    Message{72, RUN_TIME_ERRORS, "Disk-media error"},
    Message{75, RUN_TIME_ERRORS, "Path/File access error"},
    Message{76, RUN_TIME_ERRORS, "Path not found"},
    Message{255, RUN_TIME_ERRORS, "Unprintable error"},
    Message{TEXT_REDO_FROM_START, REPORT_TEXTS, "Redo from start"},
    Message{TEXT_HIT_ANY_KEY, REPORT_TEXTS, "Hit any key to return to system"},
    Message{TEXT_IN, REPORT_TEXTS, " in "},
    Message{TEXT_MODULE, REPORT_TEXTS, "module "},
    Message{TEXT_AT_ADDRESS, REPORT_TEXTS, " at address "},
    Message{TEXT_BREAK, REPORT_TEXTS, "*Break*"},
    Message{7, STACK_TEXTS, "Out of stack space"},
    Message{1, START_UP_TEXTS, "Error during run-time initialization"},
    Message{2, START_UP_TEXTS, "Out of memory"},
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
    return "Unprintable error";
}

std::string_view error_message(std::uint8_t number) { return message_text(RUN_TIME_ERRORS, number); }

}  // namespace zarvell
