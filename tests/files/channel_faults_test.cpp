/*
 * Drives a channel table over an in-memory file system whose calls are made to fail, and checks
 * both the error number raised and the state left behind. Case tables pair an injected Reason with
 * the number expected; the loops over them build a new file system and table per row, arm the
 * failure and make the request. A failure meant for a transfer or a close is armed after a good
 * open, one meant for opening before it. Refused opens and closes must leave no record or handle,
 * while failed transfers must leave the channel open.
 */
#include <gtest/gtest.h>

#include <new>

#include "fakes/fake_file_system.h"
#include "support/channel_helpers.h"

namespace zarvell {
namespace {

using fakes::FakeFileSystem;
using fakes::FsCall;
using platform::Reason;
using enum ErrorNumber;
using testing::error_of;
using testing::NONE_RAISED;

const std::string TICKETS = "/game/zarvell.dat";

// The members build on one another in this order: the table needs the file system and the calls
// need the table. Destruction runs the other way, so the file system outlives the table that
// refers to it.
struct Channels : ::testing::Test {
    FakeFileSystem fs;
    ChannelTable table{fs};
    testing::ChannelCalls calls{table};

    void existing_file(std::size_t length = 8) { fs.files[TICKETS].assign(length, 0x11); }
    void open_ticket_file() {
        existing_file();
        ASSERT_EQ(calls.open(), NONE_RAISED);
    }
    // Checks both sides of a refused open: the table holds no record under the number, and no
    // handle leaked in the file system.
    void expect_free() {
        EXPECT_EQ(table.find(TICKET_CHANNEL), nullptr);
        EXPECT_EQ(fs.open_handles(), 0);
    }
    void expect_open_unsynced() {
        ASSERT_NE(table.find(TICKET_CHANNEL), nullptr);
        EXPECT_FALSE(table.find(TICKET_CHANNEL)->pointer_synced);
    }
};

// Device and medium faults, and sharing violations, raise one number
// whichever request meets them.
struct FaultCase {
    Reason reason;
    ErrorNumber error;
};
constexpr FaultCase FAULTS[] = {
    {Reason::sharing_violation, permission_denied}, {Reason::write_protected, permission_denied},
    {Reason::unit_unknown, device_unavailable},    {Reason::drive_not_ready, disk_not_ready},
    {Reason::media_unknown, disk_media_error},     {Reason::out_of_paper, out_of_paper},
    {Reason::write_fault, device_fault},           {Reason::device_not_ready, device_timeout},
    {Reason::device_fault, device_io_error},
};
// The calls that can report a Reason. `is_character_device` is left out because it returns a plain
// bool.
constexpr FsCall FAULTED_CALLS[] = {FsCall::resolve, FsCall::open, FsCall::create, FsCall::seek,
                                    FsCall::read, FsCall::write, FsCall::close, FsCall::set_raw_mode};

// Runs 8 calls against 9 faults, 72 pairs in all, each on a new file system so that neither files
// nor armed failures carry over.
TEST(ChannelFaults, EveryRequestRaisesTheFaultTableNumber) {
    for (const FsCall call : FAULTED_CALLS) {
        for (const FaultCase& fault : FAULTS) {
            SCOPED_TRACE(::testing::Message() << "call " << static_cast<int>(call) << " reason "
                                              << static_cast<int>(fault.reason));
            FakeFileSystem fs;
            ChannelTable table{fs};
            testing::ChannelCalls c{table};
            // Sets the stage so the call is reached: raw mode is asked for only on a device, and
            // creation happens only when the file is missing.
            if (call == FsCall::set_raw_mode) fs.devices.insert("/game/con");
            else if (call != FsCall::create) fs.files[TICKETS] = {1, 2, 3, 4};
            // These calls happen inside the open request itself, so that request has to meet the
            // failure. For the others a channel must be open first.
            const bool at_open = call == FsCall::resolve || call == FsCall::open || call == FsCall::create ||
                                 call == FsCall::set_raw_mode;
            if (!at_open) {
                ASSERT_EQ(c.open(), NONE_RAISED);
            }
            // Armed after the setup open, so that open cannot use the failure up.
            fs.failures.fail(call, 1, {fault.reason});
            float value = 0;
            testing::Raised error;
            switch (call) {
                case FsCall::seek:
                // One put covers both calls: the first transfer after opening seeks before it
                // writes.
                case FsCall::write: error = c.put(4, 1.0f); break;
                case FsCall::read: error = c.get(4, value); break;
                case FsCall::close: error = c.close({1}); break;
                case FsCall::set_raw_mode: error = c.open("con"); break;
                default: error = c.open(); break;
            }
            EXPECT_EQ(error, fault.error);
            // Raw mode is set on a handle that is already open, so a refusal there must also give
            // the handle back. A refused close still drops the record.
            if (at_open || call == FsCall::close) {
                EXPECT_EQ(table.open_count(), 0);
                EXPECT_EQ(fs.open_handles(), 0);
            } else {
                // After a failed transfer the channel stays open but no longer trusts its pointer,
                // which makes the next transfer seek again.
                ASSERT_NE(table.find(1), nullptr);
                EXPECT_FALSE(table.find(1)->pointer_synced);
            }
        }
    }
}

// Picks the path an open takes. A missing file leads to creation and a second open; a read-only
// one is denied until the table asks for reading only.
enum class Start { missing, existing, read_only };

struct OpenCase {
    const char* what;
    Start start;
    FsCall call;
    Reason reason;
    int nth;  // which call of its kind fails
    ErrorNumber error;
};
// `nth` selects the step. For a missing file, open 1 finds nothing and open 2 follows the
// creation. For a read-only file, open 1 asks for both accesses, open 2 for writing and open 3 for
// reading. The step matters as much as the reason: no_free_handle is too_many_files on a first
// open but path_file_access_error after a creation.
constexpr OpenCase OPEN_CASES[] = {
    {"name the file system refuses", Start::missing, FsCall::resolve, Reason::bad_name, 1, bad_file_name},
    {"no such drive", Start::missing, FsCall::resolve, Reason::no_such_drive, 1, device_unavailable},
    {"path not found", Start::existing, FsCall::open, Reason::path_not_found, 1, path_not_found},
    {"no free handle", Start::existing, FsCall::open, Reason::no_free_handle, 1, too_many_files},
    {"other refusal", Start::existing, FsCall::open, Reason::other, 1, path_file_access_error},
    {"creation: full directory", Start::missing, FsCall::create, Reason::full_directory, 1, too_many_files},
    {"creation: access denied", Start::missing, FsCall::create, Reason::access_denied, 1, path_file_access_error},
    {"creation: file not found", Start::missing, FsCall::create, Reason::file_not_found, 1, file_not_found},
    {"creation: path not found", Start::missing, FsCall::create, Reason::path_not_found, 1, path_file_access_error},
    {"creation: other", Start::missing, FsCall::create, Reason::other, 1, path_file_access_error},
    {"open after creation: file not found", Start::missing, FsCall::open, Reason::file_not_found, 2, file_not_found},
    {"open after creation: path not found", Start::missing, FsCall::open, Reason::path_not_found, 2,
     path_file_access_error},
    {"open after creation: no free handle", Start::missing, FsCall::open, Reason::no_free_handle, 2,
     path_file_access_error},
    {"open after creation: denied in every access", Start::missing, FsCall::open, Reason::access_denied, 2,
     path_file_access_error},
    {"writing only: path not found", Start::read_only, FsCall::open, Reason::path_not_found, 2, path_not_found},
    {"reading only: no free handle", Start::read_only, FsCall::open, Reason::no_free_handle, 3, too_many_files},
    {"reading only: denied too", Start::read_only, FsCall::open, Reason::access_denied, 3, path_file_access_error},
    {"reading only: sharing violation", Start::read_only, FsCall::open, Reason::sharing_violation, 3,
     permission_denied},
};

TEST_F(Channels, RefusedOpensRaiseTheirNumberAndLeaveTheNumberFree) {
    for (const OpenCase& c : OPEN_CASES) {
        SCOPED_TRACE(c.what);
        // Stands in for the fixture's own pair, whose call counts and armed failures would run on
        // from row to row.
        FakeFileSystem files;
        ChannelTable channels{files};
        if (c.start != Start::missing) files.files[TICKETS] = {9, 9};
        if (c.start == Start::read_only) files.read_only.insert(TICKETS);
        files.failures.fail(c.call, c.nth, {c.reason});
        // A single denial would only move the table on to a narrower access, which could succeed.
        // For the open after creation `nth` is 2, so opens 2, 3 and 4 are all denied; for a denied
        // creation, opens 1 and 2 are.
        if (c.reason == Reason::access_denied && c.start == Start::missing) {
            // Denied in the narrower accesses that follow too.
            const int next = c.call == FsCall::open ? c.nth + 1 : 1;
            files.failures.fail(FsCall::open, next, {Reason::access_denied});
            files.failures.fail(FsCall::open, next + 1, {Reason::access_denied});
        }
        EXPECT_EQ(testing::ChannelCalls{channels}.open(), c.error);
        EXPECT_EQ(channels.find(1), nullptr);
        EXPECT_EQ(files.open_handles(), 0);
    }
}

TEST_F(Channels, FileMissingOnANarrowerAccessIsCreatedOnce) {
    // Denied for reading and writing, then gone: created, and asked again
    // for writing only.
    fs.failures.fail(FsCall::open, 1, {Reason::access_denied});
    EXPECT_EQ(calls.open(), NONE_RAISED);
    EXPECT_EQ(fs.calls[FsCall::create], 1);
    // Open 1 meets the injected denial, open 2 finds no file, and open 3 follows the creation. A
    // table that started over with both accesses would still need to create only once.
    EXPECT_EQ(fs.calls[FsCall::open], 3);
    EXPECT_TRUE(fs.files.contains(TICKETS));
}

TEST_F(Channels, ArgumentsAreTestedInTheirOrder) {
    struct Case {
        const char* what;
        std::string_view name;
        std::int16_t number, record_length;
        ErrorNumber error;
    };
    // Rows with two bad arguments fix the order: 300 wins over the wildcard, the wildcard over
    // number 0, and record length 0 over the missing directory. A record length of -1 passes,
    // since the last row gets as far as the path with it.
    const Case cases[] = {
        {"number 256", "zarvell.dat", 256, -1, bad_file_name_or_number},
        {"negative number", "zarvell.dat", -1, -1, bad_file_name_or_number},
        {"number before the name", "*.dat", 300, -1, bad_file_name_or_number},
        {"empty name", "", 1, -1, bad_file_name_or_number},
        {"wildcard", "zarvell.*", 1, -1, bad_file_name},
        {"name before number 0", "z?rvell.dat", 0, -1, bad_file_name},
        {"number 0", "zarvell.dat", 0, -1, bad_file_name_or_number},
        {"record length 0", "zarvell.dat", 1, 0, illegal_function_call},
        {"record length -2", "zarvell.dat", 1, -2, illegal_function_call},
        {"record length before the path", "nowhere/zarvell.dat", 1, 0, illegal_function_call},
        {"missing directory", "nowhere/zarvell.dat", 1, -1, path_not_found},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(calls.open(c.name, c.number, c.record_length), c.error);
        // The rows share one table, so a channel left behind by one row would turn a later row for
        // number 1 into file_already_open.
        expect_free();
    }
    // The two ends of the accepted record lengths: 32767 is the largest 16-bit value, and 1 is the
    // smallest above the refused 0.
    EXPECT_EQ(calls.open("zarvell.dat", 1, 32767), NONE_RAISED);
    EXPECT_EQ(calls.open("zarvell.dat", 2, 1), NONE_RAISED);
    // The open number is tested before the record length.
    EXPECT_EQ(calls.open("zarvell.dat", 1, 0), file_already_open);
}

// Takes the place of the function that makes a channel's record, and throws where that would
// return one.
std::unique_ptr<FileChannel> no_room() { throw std::bad_alloc(); }

// The exception must not escape: the table turns it into an error number and keeps neither a
// record nor an open handle.
TEST_F(Channels, NoRoomForTheRecordIsOutOfMemory) {
    existing_file();
    ChannelTable starved{fs, &no_room};
    EXPECT_EQ(testing::ChannelCalls{starved}.open(), out_of_memory);
    EXPECT_EQ(starved.open_count(), 0);
    EXPECT_EQ(fs.open_handles(), 0);
}

// The same Reason::other that gives path_file_access_error when an open is refused gives
// device_io_error here.
TEST_F(Channels, DeviceThatCannotBeRawIsAnIoError) {
    fs.devices.insert("/game/con");
    fs.failures.fail(FsCall::set_raw_mode, 1, {Reason::other});
    EXPECT_EQ(calls.open("con"), device_io_error);
    expect_free();
}

struct TransferCase {
    const char* what;
    bool device;
    FsCall call;
    Reason reason;
    std::size_t count;
    ErrorNumber error;
    bool short_count = false;  // moved fewer bytes than asked, with no refusal
};
// A put moves the 4 bytes of a float, so Reason::ok with a count of 0, 2 or 3 is a short write. It
// raises disk_full on a file but device_io_error on a device.
constexpr TransferCase TRANSFER_CASES[] = {
    {"seek refused", false, FsCall::seek, Reason::other, 0, bad_record_number},
    {"seek: access denied", false, FsCall::seek, Reason::access_denied, 0, bad_record_number},
    {"write refused", false, FsCall::write, Reason::other, 0, path_file_access_error},
    {"write: access denied", false, FsCall::write, Reason::access_denied, 0, path_file_access_error},
    {"write short", false, FsCall::write, Reason::ok, 2, disk_full, true},
    {"write of nothing", false, FsCall::write, Reason::ok, 0, disk_full, true},
    {"read refused", false, FsCall::read, Reason::other, 0, path_file_access_error},
    {"device write refused", true, FsCall::write, Reason::other, 0, device_io_error},
    {"device write short", true, FsCall::write, Reason::ok, 3, device_io_error, true},
    {"device read refused", true, FsCall::read, Reason::access_denied, 0, device_io_error},
};

// A refused transfer leaves the pointer unknown; a short one moved it by the
// count, and the channel knows where it stands.
TEST_F(Channels, FailedTransfersLeaveTheChannelOpen) {
    for (const TransferCase& c : TRANSFER_CASES) {
        SCOPED_TRACE(c.what);
        FakeFileSystem files;
        ChannelTable channels{files};
        testing::ChannelCalls on{channels};
        const std::string path = c.device ? "/game/con" : TICKETS;
        if (c.device) files.devices.insert(path);
        files.files[path] = {1, 2, 3, 4, 5, 6, 7, 8};
        ASSERT_EQ(on.open(c.device ? "con" : "zarvell.dat"), NONE_RAISED);
        float value = 0;
        // Leaves the pointer known and at offset 4. The request for position 9 then needs offset
        // 8, so on a file it has to seek and the seek rows meet their failure.
        ASSERT_EQ(on.put(1, 1.0f), NONE_RAISED);
        // The 1 counts from here, not from the start: the put above has already written once.
        files.failures.fail(c.call, 1, {c.reason, c.count});
        EXPECT_EQ(c.call == FsCall::read ? on.get(9, value) : on.put(9, 2.0f), c.error);
        const FileChannel* channel = channels.find(1);
        ASSERT_NE(channel, nullptr);
        EXPECT_EQ(channel->pointer_synced, c.short_count);
        if (c.short_count) {
            // A file stands at offset 8 plus the count, so 2 bytes written give 10. A device was
            // not moved by the position and goes on from 4, so 3 bytes give 7.
            EXPECT_EQ(channel->position, (c.device ? 4 : 8) + static_cast<std::int32_t>(c.count));
        }
        // The next transfer positions afresh and works.
        const int seeks = files.calls[FsCall::seek];
        // Position 5 is offset 4, where the first put ended. A refused seek that left the channel
        // synced there would show as a missing seek below.
        EXPECT_EQ(on.put(5, 3.0f), NONE_RAISED);
        EXPECT_EQ(files.calls[FsCall::seek], seeks + (c.device ? 0 : 1));
    }
}

TEST_F(Channels, ShortWriteKeepsTheBytesItWrote) {
    existing_file(0);
    ASSERT_EQ(calls.open(), NONE_RAISED);
    fs.failures.fail(FsCall::write, 1, {Reason::ok, 2});
    EXPECT_EQ(calls.put(1, 12.0f), disk_full);
    // 12.0f is stored as 00 00 40 41, and only its first two bytes reached the empty file.
    EXPECT_EQ(fs.files[TICKETS], (std::vector<std::uint8_t>{0x00, 0x00}));
}

TEST_F(Channels, RefusedCloseReleasesTheRecordThenRaises) {
    struct Case {
        bool device;
        Reason reason;
        ErrorNumber error;
    };
    // Reason::other depends on what is open, a file or a device, while write_fault keeps the
    // number it has in the fault table.
    for (const Case c : {Case{false, Reason::other, path_file_access_error},
                         {false, Reason::access_denied, path_file_access_error},
                         {true, Reason::other, device_io_error},
                         {true, Reason::write_fault, device_fault}}) {
        SCOPED_TRACE(::testing::PrintToString(c.error));
        FakeFileSystem files;
        ChannelTable channels{files};
        testing::ChannelCalls on{channels};
        files.devices.insert("/game/con");
        ASSERT_EQ(on.open(c.device ? "con" : "zarvell.dat"), NONE_RAISED);
        files.failures.fail(FsCall::close, 1, {c.reason});
        EXPECT_EQ(on.close({1}), c.error);
        // The record is gone although the close raised, so a caller cannot retry the close and
        // does not need to.
        EXPECT_EQ(channels.find(1), nullptr);
        EXPECT_EQ(on.open(), NONE_RAISED);  // the number is free again
    }
}

TEST_F(Channels, CloseAllAfterARefusalClosesTheRest) {
    for (const std::int16_t n : {1, 2, 3}) ASSERT_EQ(calls.open("zarvell.dat", n), NONE_RAISED);
    fs.failures.fail(FsCall::close, 2, {Reason::other});
    EXPECT_EQ(error_of([&] { table.close_all_channels(); }), path_file_access_error);
    // The first close succeeds and the second raises but still drops its record, so 3 - 2 = 1
    // channel is left for the next call.
    EXPECT_EQ(table.open_count(), 1);
    EXPECT_EQ(error_of([&] { table.close_all_channels(); }), NONE_RAISED);
    EXPECT_EQ(table.open_count(), 0);
    EXPECT_EQ(fs.open_handles(), 0);
}

}  // namespace
}  // namespace zarvell
