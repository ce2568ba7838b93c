/*
 * Builds an error report as one string: a line break, the message, then for classes below
 * START_UP_TEXTS the module and the address of the failing call, and a closing line break.
 */
#include "runtime/error_report.h"

#include "runtime/line_break.h"
#include "runtime/message_table.h"

namespace zarvell {

namespace {

void append_hex4(std::string& out, std::uintptr_t value) {
    constexpr char DIGITS[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4) out += DIGITS[(value >> shift) & 0xF];
}

}  // namespace

std::string format_address(std::uintptr_t site) {
    std::string out;
    // Site 0x12345 becomes "0001:2345"; bits above the low 32 do not show.
    append_hex4(out, (site >> 16) & 0xFFFF);
    out += ':';
    append_hex4(out, site & 0xFFFF);
    return out;
}

std::string report_text(const RunTimeError& error) {
    const std::uint8_t error_class = error.error_class() == 0 ? RUN_TIME_ERRORS : error.error_class();
    std::string out(LINE_BREAK);
    out += message_text(error_class, number_of(error.number()));
    if (error_class < START_UP_TEXTS) {
        // A stack text, class 0x90, is still below 0x94 and so gets " in " too.
        if (error_class < LOCATED_IN_BELOW) out += message_text(REPORT_TEXTS, TEXT_IN);
        out += message_text(REPORT_TEXTS, TEXT_MODULE);
        out += MODULE_NAME;
        out += message_text(REPORT_TEXTS, TEXT_AT_ADDRESS);
        out += format_address(error.site);
    }
    out += LINE_BREAK;
    return out;
}

}  // namespace zarvell
