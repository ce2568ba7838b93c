// The POSIX layer's own error paths, met by making its system calls fail
// through the call table: the error numbers the game raises, the calls made
// again after an interruption, short writes and "try again" waited out.
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "fakes/fake_display.h"
#include "platform/posix/faulty_system_calls.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/posix_streams.h"
#include "platform/posix/tty_transport.h"
#include "platform/posix/write_all.h"
#include "support/channel_helpers.h"
#include "support/one_thread.h"
#include "support/run_binary.h"

namespace zarvell {
namespace {

namespace fs = std::filesystem;
using fakes::Times;
using platform::Reason;
using testing::FaultySystemCalls;
using testing::Sys;
using enum ErrorNumber;
using testing::NONE_RAISED;
using testing::Raised;

// The ticket file's folder as the current directory, and the calls in force
// for as long as the test runs.
struct SystemCallFaults : ::testing::Test {
    std::string dir = zarvell::testing::make_temp_dir();
    std::string tickets = dir + "/zarvell.dat";
    fs::path previous = fs::current_path();

    void SetUp() override { fs::current_path(dir); }
    void TearDown() override {
        fs::current_path(previous);
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

// A channel table on the real file system under the faulty calls.
struct Game {
    FaultySystemCalls os;
    platform::posix::PosixFileSystem files;
    ChannelTable table{files};
    testing::ChannelCalls calls{table};
    ~Game() {
        testing::error_of([&] { table.close_all_channels(); });
    }
};

// Every error number the operating system gives, as the game raises it from
// the opening of its ticket file: written out here, so that a wrong row of
// the program's own table shows.
struct ErrnoCase {
    int error;
    Reason reason;
    ErrorNumber raised;
};
constexpr ErrnoCase ERRNO_CASES[] = {
    {ENOENT, Reason::file_not_found, file_not_found},  // the creation meets it too
    {ENOTDIR, Reason::path_not_found, path_not_found},
    {ELOOP, Reason::path_not_found, path_not_found},
    {EMFILE, Reason::no_free_handle, too_many_files},
    {ENFILE, Reason::no_free_handle, too_many_files},
    {EACCES, Reason::access_denied, path_file_access_error},
    {EPERM, Reason::access_denied, path_file_access_error},
    {EISDIR, Reason::access_denied, path_file_access_error},
    {EBADF, Reason::access_denied, path_file_access_error},
    {ETXTBSY, Reason::sharing_violation, permission_denied},
    {EBUSY, Reason::sharing_violation, permission_denied},
    {EAGAIN, Reason::sharing_violation, permission_denied},
    {EDEADLK, Reason::sharing_violation, permission_denied},
    {ENOSPC, Reason::full_directory, path_file_access_error},
    {EDQUOT, Reason::full_directory, path_file_access_error},
    {EMLINK, Reason::full_directory, path_file_access_error},
    {ENAMETOOLONG, Reason::bad_name, path_file_access_error},
    {EILSEQ, Reason::bad_name, path_file_access_error},
    {EINVAL, Reason::bad_name, path_file_access_error},
    {EROFS, Reason::write_protected, permission_denied},
    {ENXIO, Reason::unit_unknown, device_unavailable},
    {ENODEV, Reason::unit_unknown, device_unavailable},
    {ENOMEDIUM, Reason::drive_not_ready, disk_not_ready},
    {EMEDIUMTYPE, Reason::media_unknown, disk_media_error},
    {ETIMEDOUT, Reason::device_not_ready, device_timeout},
    {EIO, Reason::device_fault, device_io_error},
    {EOVERFLOW, Reason::other, path_file_access_error},  // in no row
};

TEST_F(SystemCallFaults, EveryErrorNumberOfAnOpenReachesItsReasonAndItsError) {
    for (const ErrnoCase& c : ERRNO_CASES) {
        SCOPED_TRACE(c.error);
        Game g;
        g.os.failures.fail(Sys::open, 1, {c.error}, Times::from_then_on);
        EXPECT_EQ(g.files.open(tickets, platform::Access::read_write).reason, c.reason);
        EXPECT_EQ(g.calls.open(), c.raised);
        EXPECT_EQ(g.table.open_count(), 0);
        EXPECT_FALSE(fs::exists(tickets));
    }
}

// A file system that keeps no locks refuses the lock, not the file: the
// game plays without it. Only a lock held by another is a sharing violation.
TEST_F(SystemCallFaults, ALockTheFileSystemCannotKeepIsGoneWithoutOneHeldByAnotherIsRefused) {
    constexpr Raised refused{ErrorNumber::permission_denied};
    const struct {
        int error;
        Raised raised;
    } cases[] = {{ENOLCK, NONE_RAISED}, {EOPNOTSUPP, NONE_RAISED}, {EINVAL, NONE_RAISED},
                 {ENOSYS, NONE_RAISED},  {EACCES, refused},          {EAGAIN, refused}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        Game g;
        g.os.failures.fail(Sys::lock, 1, {c.error}, Times::from_then_on);
        EXPECT_EQ(g.calls.open(), c.raised);
        EXPECT_GE(g.os.calls[Sys::lock], 1);
        if (c.raised) {
            EXPECT_EQ(g.table.open_count(), 0);
            continue;
        }
        float value = 0;
        EXPECT_EQ(g.calls.put(5, 42.0f), NONE_RAISED);
        EXPECT_EQ(g.calls.get(5, value), NONE_RAISED);
        EXPECT_EQ(value, 42.0f);
        EXPECT_EQ(testing::error_of([&] { g.table.close_all_channels(); }), NONE_RAISED);
    }
}

// A read refused by the device or the medium raises its fault; any other
// refusal of a transfer is an access error. "Try again" is no refusal.
TEST_F(SystemCallFaults, EveryErrorNumberOfAReadReachesItsError) {
    zarvell::testing::write_file(tickets, std::string(8, '\0'));
    for (const ErrnoCase& c : ERRNO_CASES) {
        SCOPED_TRACE(c.error);
        Game g;
        ASSERT_EQ(g.calls.open(), NONE_RAISED);
        g.os.failures.fail(Sys::pread, 1, {c.error});
        const bool fault = platform::is_device_fault(c.reason) || c.reason == Reason::sharing_violation;
        float value = 1;
        EXPECT_EQ(g.calls.get(1, value), c.error == EAGAIN ? NONE_RAISED : fault ? Raised{c.raised} : Raised{path_file_access_error});
    }
}

// Each call the channels make, interrupted once: made again, and the game
// sees nothing of it.
TEST_F(SystemCallFaults, InterruptedCallsAreMadeAgain) {
    struct Case {
        const char* name;
        Sys call;
    };
    const Case cases[] = {
        {"zarvell.dat", Sys::open}, {"zarvell.dat", Sys::pread}, {"zarvell.dat", Sys::pwrite},
        {"/dev/zero", Sys::open},   {"/dev/zero", Sys::read},    {"/dev/zero", Sys::write},
    };
    auto play = [](const char* name, Game& g) {
        float value = 1;
        const std::vector<Raised> errors = {g.calls.open(name), g.calls.put(1, 12.0f), g.calls.get(1, value)};
        EXPECT_EQ(value, name[0] == '/' ? 0.0f : 12.0f);  // the device reads zeros
        return errors;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " call " + std::to_string(static_cast<int>(c.call)));
        int clean_calls = 0;
        {
            Game g;
            EXPECT_EQ(play(c.name, g), std::vector<Raised>(3, NONE_RAISED));
            clean_calls = g.os.calls[c.call];
        }
        fs::remove(tickets);
        Game g;
        g.os.failures.fail(c.call, 1, {EINTR});
        EXPECT_EQ(play(c.name, g), std::vector<Raised>(3, NONE_RAISED));
        EXPECT_GE(clean_calls, 1);
        EXPECT_EQ(g.os.calls[c.call], clean_calls + 1);
        EXPECT_TRUE(g.os.failures.fired());
    }
}

// "Try again" from a device someone set non-blocking waits in poll for what
// the transfer needs, an interrupted wait waits again, and the transfer is
// made once more.
TEST_F(SystemCallFaults, TryAgainWaitsForTheDeviceAndTransfersOnceMore) {
    struct Case {
        Sys call;
        short waits_for;
    };
    for (const Case c : {Case{Sys::write, POLLOUT}, Case{Sys::read, POLLIN}}) {
        SCOPED_TRACE(c.waits_for);
        Game g;
        ASSERT_EQ(g.calls.open("/dev/zero"), NONE_RAISED);
        const int fd = g.table.find(1)->handle;
        g.os.failures.fail(c.call, 1, {EAGAIN});
        g.os.failures.fail(Sys::poll, 1, {EINTR});
        float value = 1;
        EXPECT_EQ(c.call == Sys::write ? g.calls.put(1, 1.0f) : g.calls.get(1, value), NONE_RAISED);
        EXPECT_EQ(g.os.calls[c.call], 2);
        ASSERT_EQ(g.os.polls.size(), 2u);
        for (const pollfd& p : g.os.polls) {
            EXPECT_EQ(p.fd, fd);
            EXPECT_EQ(p.events, c.waits_for);
        }
    }
}

// The same with a real terminal: nothing to read yet on a non-blocking
// device is a wait, not a sharing violation.
TEST_F(SystemCallFaults, NonBlockingTerminalIsReadOnceItHasBytes) {
    ZARVELL_SKIP_WITHOUT_SECOND_THREAD();
    int master = -1;
    int slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    Game g;
    ASSERT_EQ(g.calls.open(ptsname(master)), NONE_RAISED);
    const int handle = g.table.find(1)->handle;
    ASSERT_EQ(fcntl(handle, F_SETFL, fcntl(handle, F_GETFL) | O_NONBLOCK), 0);
    const auto bytes = bytes_of_number(12.0f);
    std::thread late([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(write(master, bytes.data(), bytes.size()), 4);
    });
    float value = 0;
    EXPECT_EQ(g.calls.get(1, value), NONE_RAISED);
    late.join();
    EXPECT_EQ(value, 12.0f);
    EXPECT_GE(g.os.polls.size(), 1u);
    g.table.close_all_channels();
    close(slave);
    close(master);
}

// "Try again" from a read of keys or of standard input, as from a device
// that another program set non-blocking: no hang-up and no end of input,
// only a wait for the byte that comes.
TEST_F(SystemCallFaults, TryAgainFromAReadOfKeysOrOfStandardInputIsAWait) {
    int master = -1;
    int slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    {
        FaultySystemCalls os;
        os.failures.fail(Sys::read, 1, {EAGAIN});
        platform::posix::TtyTransport tty(slave, slave);
        ASSERT_EQ(write(master, "x\n", 2), 2);  // a whole line: the terminal is cooked
        std::string keys;
        for (int i = 0; i < 3 && keys.empty(); ++i) {
            EXPECT_NE(tty.read(keys, 1000, false), platform::terminal::InputWait::closed);
        }
        EXPECT_EQ(keys, "x\n");
        EXPECT_TRUE(os.failures.fired());
    }
    close(slave);
    close(master);

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const int saved_stdin = dup(0);
    dup2(fds[0], 0);
    close(fds[0]);
    ASSERT_EQ(write(fds[1], "7", 1), 1);
    close(fds[1]);
    platform::ByteRead first{};
    platform::ByteRead second{};
    {
        FaultySystemCalls os;
        os.failures.fail(Sys::read, 1, {EAGAIN});
        platform::posix::PosixStreams streams;
        first = streams.read_stdin_byte();
        second = streams.read_stdin_byte();
    }
    dup2(saved_stdin, 0);
    close(saved_stdin);
    EXPECT_EQ(first.status, platform::ByteStatus::byte);
    EXPECT_EQ(first.byte, '7');
    EXPECT_EQ(second.status, platform::ByteStatus::end);
}

std::vector<std::uint8_t> pattern(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>('a' + i % 26);
    return bytes;
}

// A write that takes fewer bytes than it was given goes on with the rest,
// in order and, at an offset, at the right place.
TEST_F(SystemCallFaults, ShortWritesGoOnWithTheRest) {
    const auto bytes = pattern(10);
    for (const Times times : {Times::once, Times::from_then_on}) {
        SCOPED_TRACE(static_cast<int>(times));
        const std::size_t writes = times == Times::once ? 2 : 4;  // 3, then 7 or 3, 3, 1
        {
            FaultySystemCalls os;
            int fds[2];
            ASSERT_EQ(pipe(fds), 0);
            os.failures.fail(Sys::write, 1, {0, 3}, times);
            const auto w = platform::posix::write_all(fds[1], bytes);
            std::vector<std::uint8_t> got(bytes.size());
            EXPECT_EQ(read(fds[0], got.data(), got.size()), 10);
            close(fds[0]);
            close(fds[1]);
            EXPECT_EQ(w.count, 10u);
            EXPECT_EQ(w.error, 0);
            EXPECT_EQ(got, bytes);
            EXPECT_EQ(os.calls[Sys::write], static_cast<int>(writes));
        }
        zarvell::testing::write_file(tickets, "0123456789ABCDEF");
        FaultySystemCalls os;
        const int fd = open(tickets.c_str(), O_RDWR);
        os.failures.fail(Sys::pwrite, 1, {0, 3}, times);
        const auto w = platform::posix::write_all_at(fd, bytes, 4);
        close(fd);
        EXPECT_EQ(w.count, 10u);
        EXPECT_EQ(zarvell::testing::read_file(tickets), "0123abcdefghijEF");
        EXPECT_EQ(os.calls[Sys::pwrite], static_cast<int>(writes));
    }
}

// Standard output redirected: a device or medium fault raises its error at
// once; a closed pipe or a full disk loses the text and the game goes on.
// Every refusal but a closed pipe's is counted as lost, with its cause.
TEST(StandardOutputFaults, DeviceFaultsRaiseTheirErrorOthersAreLost) {
    struct Case {
        int error;
        Raised raised;
        bool counted_lost;
    };
    for (const Case c : {Case{EIO, device_io_error, true}, Case{ENOMEDIUM, disk_not_ready, true},
                         Case{ETIMEDOUT, device_timeout, true}, Case{EPIPE, NONE_RAISED, false},
                         Case{ENOSPC, NONE_RAISED, true}, Case{EFBIG, NONE_RAISED, true}}) {
        SCOPED_TRACE(c.error);
        FaultySystemCalls os;
        os.failures.fail(Sys::isatty, 1, {ENOTTY}, Times::from_then_on);
        // Every write refused: nothing of the test reaches the real output.
        os.failures.fail(Sys::write, 1, {c.error}, Times::from_then_on);
        platform::posix::PosixStreams streams;
        fakes::FakeDisplay display;
        Console console{display, streams};
        console.start_console();
        ASSERT_TRUE(console.output_redirected());
        EXPECT_EQ(testing::error_of([&] { console.print_text("LOTTERY", true); }), c.raised);
        EXPECT_GE(os.calls[Sys::write], 1);
        const platform::LostOutput lost = streams.lost_output();
        EXPECT_EQ(lost.lost, c.counted_lost ? lost.offered : 0u);
        EXPECT_GE(lost.offered, 7u);
        EXPECT_EQ(lost.cause, c.counted_lost ? std::strerror(c.error) : "");
    }
}

}  // namespace
}  // namespace zarvell
