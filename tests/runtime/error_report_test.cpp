#include "runtime/error_report.h"

#include <gtest/gtest.h>

#include "fakes/fake_file_system.h"
#include "files/channel_table.h"
#include "runtime/code_site.h"
#include "runtime/message_table.h"

namespace zarvell {
namespace {

TEST(MessageTable, EveryNumberedErrorHasItsTextAndOthersAreUnprintable) {
    const std::pair<int, const char*> cases[] = {
        {5, "Illegal function call"}, {6, "Overflow"}, {7, "Out of memory"}, {11, "Division by zero"},
        {13, "Type mismatch"}, {24, "Device timeout"}, {25, "Device fault"}, {27, "Out of paper"},
        {52, "Bad file name or number"}, {53, "File not found"}, {55, "File already open"},
        {57, "Device I/O error"}, {61, "Disk full"}, {62, "Input past end of file"},
        {63, "Bad record number"}, {64, "Bad file name"}, {67, "Too many files"},
        {68, "Device unavailable"}, {70, "Permission denied"}, {71, "Disk not ready"},
        {72, "Disk-media error"}, {75, "Path/File access error"}, {76, "Path not found"},
        {1, "Unprintable error"}, {99, "Unprintable error"}, {255, "Unprintable error"}};
    for (const auto& [number, text] : cases)
        EXPECT_EQ(message_text(0, static_cast<std::uint8_t>(number)), text) << number;
    EXPECT_EQ(message_text(REPORT_TEXTS, TEXT_HIT_ANY_KEY), "Hit any key to return to system");
    EXPECT_EQ(message_text(REPORT_TEXTS, 99), "Unprintable error");
}

TEST(ErrorReport, HasTheMessageTheModuleAndTheAddressOnALineOfItsOwn) {
    EXPECT_EQ(report_text(RunTimeError{61, 0x12ABCD}),
              "\r\nDisk full in module ZARVELL  at address 0012:ABCD\r\n");
    EXPECT_EQ(report_text(RunTimeError{75, 0}),
              "\r\nPath/File access error in module ZARVELL  at address 0000:0000\r\n");
}

TEST(ErrorReport, StartUpClassesHaveNoLocation) {
    EXPECT_EQ(report_text(RunTimeError{static_cast<std::uint16_t>(START_UP_TEXTS << 8 | 2), 0x1234}),
              "\r\nOut of memory\r\n");
}

TEST(ErrorReport, DifferentPlacesThatRaiseGiveDifferentAddresses) {
    auto site_of = [](auto raise) {
        try {
            raise();
        } catch (const RunTimeError& e) {
            return e.site;
        }
        return std::uintptr_t{0};
    };
    const auto first = site_of([] { raise_error(52); });
    const auto second = site_of([] { raise_error(53); });
    EXPECT_NE(first, 0u);
    EXPECT_NE(format_address(first), format_address(second));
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
    EXPECT_GT(first, caller);
    EXPECT_LT(first, caller + 512);
}

}  // namespace
}  // namespace zarvell
