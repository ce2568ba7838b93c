/*
 * Checks what a channel table does when the file system works: opening, positioned puts and gets,
 * and closing. Requests go through the helper calls to the table and on to the in-memory files,
 * and the tests compare file bytes, the channel's position and the number of calls made. Positions
 * count from 1 and offsets from 0, so position 4 is offset 3. The channel's own record of its
 * pointer decides whether a transfer has to seek.
 */
#include <gtest/gtest.h>

#include "fakes/fake_file_system.h"
#include "support/channel_helpers.h"

namespace zarvell {
namespace {

using enum ErrorNumber;
using fakes::FsCall;
using testing::NONE_RAISED;
using Bytes = std::vector<std::uint8_t>;

const std::string TICKETS = "/game/zarvell.dat";

struct TicketFile : ::testing::Test {
    fakes::FakeFileSystem fs;
    ChannelTable table{fs};
    testing::ChannelCalls calls{table};

    // Needs the channel to be open: it dereferences the result of `find`, which is null for a free
    // number.
    const FileChannel& channel() { return *table.find(TICKET_CHANNEL); }
};

TEST_F(TicketFile, NewFileExistsEmptyAtOnce) {
    ASSERT_EQ(calls.open(), NONE_RAISED);
    ASSERT_TRUE(fs.files.contains(TICKETS));
    EXPECT_TRUE(fs.files[TICKETS].empty());
    const FileChannel& c = channel();
    EXPECT_EQ(c.position, 0);
    EXPECT_FALSE(c.pointer_synced);
    EXPECT_FALSE(c.is_device);
    EXPECT_EQ(c.resolved_name, TICKETS);
}

TEST_F(TicketFile, ExistingFileKeepsItsLengthAndOtherBytes) {
    Bytes before(43);
    // The bytes run from 1 to 43, all different and none zero, so a shifted, cleared or
    // overwritten byte shows.
    for (std::size_t i = 0; i < before.size(); ++i) before[i] = static_cast<std::uint8_t>(i + 1);
    fs.files[TICKETS] = before;
    ASSERT_EQ(calls.open(), NONE_RAISED);
    EXPECT_EQ(fs.files[TICKETS], before);
    ASSERT_EQ(calls.put(4, 12.0f), NONE_RAISED);
    Bytes after = before;
    after[3] = 0x00, after[4] = 0x00, after[5] = 0x40, after[6] = 0x41;  // 12.0, low byte first
    EXPECT_EQ(fs.files[TICKETS], after);
    EXPECT_EQ(fs.calls[FsCall::create], 0);
}

TEST_F(TicketFile, PutAtFourOfANewFileGivesSevenBytes) {
    ASSERT_EQ(calls.open(), NONE_RAISED);
    ASSERT_EQ(calls.put(4, 12.0f), NONE_RAISED);
    ASSERT_EQ(fs.files[TICKETS].size(), 7u);
    // The put starts at offset 3 and ends at 7. The three bytes before it are not compared, so the
    // test says nothing about what fills the gap.
    EXPECT_EQ(Bytes(fs.files[TICKETS].begin() + 3, fs.files[TICKETS].end()), (Bytes{0x00, 0x00, 0x40, 0x41}));
    EXPECT_EQ(channel().position, 7);
}

TEST_F(TicketFile, GetsPastTheEndReadZeroBytes) {
    fs.files[TICKETS] = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(calls.open(), NONE_RAISED);
    float value = 1;
    ASSERT_EQ(calls.get(101, value), NONE_RAISED);
    EXPECT_EQ(value, 0.0f);
    // Nothing was read, so the channel stays where the seek put it, at offset 100.
    EXPECT_EQ(channel().position, 100);
    EXPECT_TRUE(channel().pointer_synced);

    std::array<std::uint8_t, 4> bytes{0xEE, 0xEE, 0xEE, 0xEE};
    table.get_at(TICKET_CHANNEL, 5, bytes);
    // Offset 4 of a 6-byte file leaves two bytes to read. The rest of the buffer is zeroed, not
    // left at 0xEE, and the position moves by 2, to 6.
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 4>{5, 6, 0, 0}));
    EXPECT_EQ(channel().position, 6);
}

TEST_F(TicketFile, PositionZeroOrBelowIsABadRecordNumberEvenUnopened) {
    float value = 0;
    // Channel 7 is not open, yet the position is reported: it is tested before the number. With
    // position 1 the number's own error comes through.
    EXPECT_EQ(calls.put(0, 1.0f, 7), bad_record_number);
    EXPECT_EQ(calls.get(-4, value, 7), bad_record_number);
    EXPECT_EQ(calls.put(1, 1.0f, 7), bad_file_name_or_number);
    EXPECT_EQ(calls.get(1, value, 0), bad_file_name_or_number);
}

TEST_F(TicketFile, SecondOpenOfANumberLeavesTheFirstUsable) {
    ASSERT_EQ(calls.open(), NONE_RAISED);
    ASSERT_EQ(calls.put(1, 5.0f), NONE_RAISED);
    EXPECT_EQ(calls.open("other.dat"), file_already_open);
    // The number is tested before the file is touched, so the refused open creates nothing.
    EXPECT_FALSE(fs.files.contains("/game/other.dat"));
    EXPECT_EQ(channel().resolved_name, TICKETS);
    ASSERT_EQ(calls.put(5, 6.0f), NONE_RAISED);
    float value = 0;
    ASSERT_EQ(calls.get(1, value), NONE_RAISED);
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(fs.open_handles(), 1);
}

TEST_F(TicketFile, ClosingListedAndAllChannels) {
    for (const std::int16_t n : {1, 2, 3}) ASSERT_EQ(calls.open("zarvell.dat", n), NONE_RAISED);
    // Numbers with no open channel are skipped without an error or a close call.
    EXPECT_EQ(calls.close({9, 0, -1}), NONE_RAISED);
    EXPECT_EQ(fs.calls[FsCall::close], 0);
    EXPECT_EQ(table.open_count(), 3);
    // The second 2 finds its channel already closed, so one close is made. The empty list further
    // down closes all that are left.
    EXPECT_EQ(calls.close({2, 2}), NONE_RAISED);
    EXPECT_EQ(fs.calls[FsCall::close], 1);
    EXPECT_EQ(table.find(2), nullptr);
    EXPECT_EQ(calls.close({}), NONE_RAISED);
    EXPECT_EQ(table.open_count(), 0);
    EXPECT_EQ(fs.open_handles(), 0);
}

TEST_F(TicketFile, NumbersAreTakenByTheirLowByte) {
    ASSERT_EQ(calls.open(), NONE_RAISED);
    // 257 is 0x101, whose low byte is 1. Opening is stricter and refuses numbers above 255.
    EXPECT_EQ(calls.put(1, 2.0f, 257), NONE_RAISED);
    EXPECT_EQ(calls.close({257}), NONE_RAISED);
    EXPECT_EQ(table.open_count(), 0);
}

TEST_F(TicketFile, ReadOnlyFileOpensForReading) {
    fs.files[TICKETS] = {0x00, 0x00, 0x40, 0x41};
    fs.read_only.insert(TICKETS);
    ASSERT_EQ(calls.open(), NONE_RAISED);
    // The file was opened for reading only, so the refusal comes at the put and not at the open;
    // the channel still serves the get after it.
    EXPECT_EQ(calls.put(1, 1.0f), path_file_access_error);
    float value = 0;
    EXPECT_EQ(calls.get(1, value), NONE_RAISED);
    EXPECT_EQ(value, 12.0f);
    EXPECT_EQ(fs.files[TICKETS], (Bytes{0x00, 0x00, 0x40, 0x41}));
}

TEST_F(TicketFile, RunsOfTransfersSeekOncePerRun) {
    ASSERT_EQ(calls.open(), NONE_RAISED);
    // Each put ends where the next begins: offsets 3, 7 and 11, four bytes each. Going back from
    // 15 to 3 for the gets costs the second seek.
    for (const std::int32_t pos : {4, 8, 12}) ASSERT_EQ(calls.put(pos, static_cast<float>(pos)), NONE_RAISED);
    EXPECT_EQ(fs.calls[FsCall::seek], 1);
    EXPECT_EQ(fs.calls[FsCall::write], 3);
    for (const std::int32_t pos : {4, 8, 12}) {
        float value = 0;
        ASSERT_EQ(calls.get(pos, value), NONE_RAISED);
        EXPECT_EQ(value, static_cast<float>(pos));
    }
    EXPECT_EQ(fs.calls[FsCall::seek], 2);
    EXPECT_EQ(fs.calls[FsCall::read], 3);
}

// The recorded position is already 0, the offset wanted, but the pointer is unsynced after
// opening, so the seek is still made.
TEST_F(TicketFile, FirstTransferAfterOpeningSeeksEvenAtTheStart) {
    ASSERT_EQ(calls.open(), NONE_RAISED);
    ASSERT_EQ(calls.put(1, 1.0f), NONE_RAISED);
    EXPECT_EQ(fs.calls[FsCall::seek], 1);
}

TEST_F(TicketFile, OneFileOnTwoChannels) {
    ASSERT_EQ(calls.open("zarvell.dat", 1), NONE_RAISED);
    ASSERT_EQ(calls.open("zarvell.dat", 2), NONE_RAISED);
    ASSERT_EQ(calls.open("zarvell.dat", 3), NONE_RAISED);
    ASSERT_EQ(calls.put(1, 7.0f, 1), NONE_RAISED);
    float value = 0;
    // Channel 3 has its own handle, so the put on channel 1 must have reached the file by the time
    // it returned.
    ASSERT_EQ(calls.get(1, value, 3), NONE_RAISED);
    EXPECT_EQ(value, 7.0f);
}

TEST_F(TicketFile, DeviceChannelIgnoresPositions) {
    fs.devices.insert("/game/con");
    ASSERT_EQ(calls.open("con"), NONE_RAISED);
    EXPECT_TRUE(channel().is_device);
    EXPECT_EQ(fs.calls[FsCall::set_raw_mode], 1);
    ASSERT_EQ(calls.put(100, 1.0f), NONE_RAISED);
    ASSERT_EQ(calls.put(3, 2.0f), NONE_RAISED);
    EXPECT_EQ(fs.calls[FsCall::seek], 0);
    // The position counts bytes moved, 4 + 4, whatever positions were asked for.
    EXPECT_EQ(channel().position, 8);
}

}  // namespace
}  // namespace zarvell
