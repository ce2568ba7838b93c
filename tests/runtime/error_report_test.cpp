/*
 * Covers how a run-time error becomes the text a user sees. An error carries a 16-bit code, with a
 * text class in the high byte and a number in the low byte, and the site where it was raised. The
 * message table turns class and number into words, and report_text adds module and address unless
 * the class is a start-up one. The later tests check that the site tells apart the places that
 * raise, and that for a channel operation it points at the caller.
 */
#include "runtime/error_report.h"

#include <gtest/gtest.h>

#include "fakes/fake_file_system.h"
#include "files/channel_table.h"
#include "runtime/code_site.h"
#include "runtime/message_table.h"

namespace zarvell {
namespace {

TEST(MessageTable, EveryNumberedErrorHasItsNumberAndItsText) {
    struct Case {
        ErrorNumber name;
        int number;
        const char* text;
    };
    using enum ErrorNumber;
    const Case cases[] = {
        {illegal_function_call, 5, "Illegal function call"},
        {overflow, 6, "Overflow"},
        {out_of_memory, 7, "Out of memory"},
        {division_by_zero, 11, "Division by zero"},
        {type_mismatch, 13, "Type mismatch"},
        {device_timeout, 24, "Device timeout"},
        {device_fault, 25, "Device fault"},
        {out_of_paper, 27, "Out of paper"},
        {bad_file_name_or_number, 52, "Bad file name or number"},
        {file_not_found, 53, "File not found"},
        {file_already_open, 55, "File already open"},
        {device_io_error, 57, "Device I/O error"},
        {disk_full, 61, "Disk full"},
        {input_past_end_of_file, 62, "Input past end of file"},
        {bad_record_number, 63, "Bad record number"},
        {bad_file_name, 64, "Bad file name"},
        {too_many_files, 67, "Too many files"},
        {device_unavailable, 68, "Device unavailable"},
        {permission_denied, 70, "Permission denied"},
        {disk_not_ready, 71, "Disk not ready"},
        {disk_media_error, 72, "Disk-media error"},
        {path_file_access_error, 75, "Path/File access error"},
        {path_not_found, 76, "Path not found"},
        {unprintable_error, 255, "Unprintable error"},
    };
    // The enumerator's value, the lookup by name and the lookup by class 0 and number must all
    // agree, so a new error needs its row in each place.
    for (const Case& c : cases) {
        EXPECT_EQ(number_of(c.name), c.number) << c.text;
        EXPECT_EQ(error_message(c.name), c.text) << c.number;
        EXPECT_EQ(message_text(0, static_cast<std::uint8_t>(c.number)), c.text) << c.number;
    }
}

TEST(MessageTable, NumbersAndTextsWithoutAnEntryAreUnprintable) {
    for (const int number : {1, 99, 254})
        EXPECT_EQ(message_text(0, static_cast<std::uint8_t>(number)), "Unprintable error") << number;
    EXPECT_EQ(message_text(REPORT_TEXTS, TEXT_HIT_ANY_KEY), "Hit any key to return to system");
    // Numbers are looked up within their class: a number that has no entry in this one falls back
    // to the same text as in class 0.
    EXPECT_EQ(message_text(REPORT_TEXTS, 99), "Unprintable error");
}

TEST(ErrorReport, HasTheMessageTheModuleAndTheAddressOnALineOfItsOwn) {
    // The address is printed as two 16-bit halves in hexadecimal, each padded to four digits:
    // 0x12ABCD becomes 0012:ABCD. The two blanks before "at" are part of the expected text.
    EXPECT_EQ(report_text(RunTimeError{error_code(ErrorNumber::disk_full), 0x12ABCD}),
              "\r\nDisk full in module ZARVELL  at address 0012:ABCD\r\n");
    EXPECT_EQ(report_text(RunTimeError{error_code(ErrorNumber::path_file_access_error), 0}),
              "\r\nPath/File access error in module ZARVELL  at address 0000:0000\r\n");
}

TEST(ErrorReport, StartUpClassesHaveNoLocation) {
    // The site 0x1234 is given on purpose, to show that it is left out of the report for this
    // class.
    EXPECT_EQ(report_text(RunTimeError{static_cast<std::uint16_t>(START_UP_TEXTS << 8 | START_UP_OUT_OF_MEMORY), 0x1234}),
              "\r\nOut of memory\r\n");
}

TEST(ErrorReport, DifferentPlacesThatRaiseGiveDifferentAddresses) {
    auto site_of = [](auto raise) {
        try {
            raise();
        } catch (const RunTimeError& e) {
            return e.site;
        }
        // Zero stands for "nothing was raised"; the check of the first site against 0 below relies
        // on it.
        return std::uintptr_t{0};
    };
    const auto first = site_of([] { raise_error(ErrorNumber::bad_file_name_or_number); });
    const auto second = site_of([] { raise_error(ErrorNumber::file_not_found); });
    EXPECT_NE(first, 0u);
    EXPECT_NE(format_address(first), format_address(second));
    // The low halves must differ by themselves, so the digits after the colon are enough to tell
    // the two places apart.
    EXPECT_NE(first & 0xFFFF, second & 0xFFFF);
}

// Two calls of the same failing operation from two places of the caller
// (unlike each other, so the compiler cannot fold them into one).
[[gnu::noinline]] std::uintptr_t first_caller(ChannelTable& channels) {
    try {
        channels.put_at(1, 0, {});
    } catch (const RunTimeError& e) {
        return e.site;
    }
    return 0;
}

[[gnu::noinline]] std::uintptr_t second_caller(ChannelTable& channels) {
    try {
        channels.put_at(2, -4, {});
    } catch (const RunTimeError& e) {
        return e.site;
    }
    return 0;
}

TEST(ErrorReport, TheAddressIsThatOfTheCallOfTheFailingOperation) {
    fakes::FakeFileSystem files;
    ChannelTable channels(files);
    const std::uintptr_t first = first_caller(channels);
    const std::uintptr_t second = second_caller(channels);
    EXPECT_NE(first & 0xFFFF, second & 0xFFFF);
    // Each place is the same every time it fails.
    EXPECT_EQ(first_caller(channels), first);
    // The site lies in the caller, not in the channel layer.
    const auto caller = code_site(reinterpret_cast<const void*>(&first_caller));
    // code_site brings the function's address to the same scale as the recorded site. The 512
    // bytes are an upper bound for the size of first_caller, so the bound has to grow if that
    // function does.
    EXPECT_GT(first, caller);
    EXPECT_LT(first, caller + 512);
}

}  // namespace
}  // namespace zarvell
