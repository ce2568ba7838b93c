/*
 * Opens, writes, reads and closes channels on real files, terminals, named pipes and sockets, and
 * compares the raised errors and the bytes left on disk. A call goes from ChannelCalls through the
 * ChannelTable to PosixFileSystem, and its error comes back as a value to compare with
 * NONE_RAISED. Positions given to put and get count from 1, while the position kept in the table
 * is an offset from 0. The tests run in a changed current directory, so the fixture puts the old
 * one back before it removes its folder.
 */
#include "platform/posix/posix_file_system.h"

#include <fcntl.h>
#include <grp.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/channel_helpers.h"
#include "support/late_reader.h"
#include "support/run_binary.h"
#include "support/temp_files.h"

namespace zarvell {
namespace {

namespace fs = std::filesystem;
using enum ErrorNumber;
using testing::error_of;
using testing::NONE_RAISED;
using zarvell::testing::read_file;
using zarvell::testing::write_file;

// Built from numbers so that zero bytes stay in the string, where a plain literal would end at the
// first.
std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (const int v : values) s += static_cast<char>(v);
    return s;
}

// Channels on the real file system, in a fresh folder that is the current
// directory while the test runs.
struct PosixFiles : ::testing::Test {
    std::string dir = zarvell::testing::make_temp_dir();
    std::string tickets = dir + "/zarvell.dat";
    fs::path previous = fs::current_path();
    platform::posix::PosixFileSystem files;
    ChannelTable table{files};
    testing::ChannelCalls calls{table};

    void SetUp() override { fs::current_path(dir); }
    void TearDown() override {
        // A test may leave channels open. error_of takes what closing them raises, so that the
        // directory is still restored and the folder removed.
        error_of([&] { table.close_all_channels(); });
        fs::current_path(previous);
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

TEST_F(PosixFiles, NewFileIsMadeAtOnceAndHoldsWhatIsPut) {
    ASSERT_EQ(calls.open(), NONE_RAISED);
    EXPECT_EQ(table.find(1)->resolved_name, tickets);
    ASSERT_TRUE(fs::exists(tickets));
    EXPECT_EQ(fs::file_size(tickets), 0u);
    for (const int pos : {4, 8, 12}) ASSERT_EQ(calls.put(pos, static_cast<float>(pos)), NONE_RAISED);
    // Position 4 is offset 3, so the three numbers fill offsets 3 to 14 as little-endian floats:
    // 4.0 is 0x40800000, stored 00 00 80 40.
    EXPECT_EQ(read_file(tickets).substr(3), bytes({0, 0, 0x80, 0x40, 0, 0, 0, 0x41, 0, 0, 0x40, 0x41}));
    ASSERT_EQ(calls.close({1}), NONE_RAISED);

    ASSERT_EQ(calls.open(), NONE_RAISED);
    for (const int pos : {4, 8, 12}) {
        float value = 0;
        ASSERT_EQ(calls.get(pos, value), NONE_RAISED);
        EXPECT_EQ(value, static_cast<float>(pos));
    }
}

TEST_F(PosixFiles, ExistingFileKeepsItsLengthAndOtherBytes) {
    const std::string before(43, 'z');
    write_file(tickets, before);
    ASSERT_EQ(calls.open(), NONE_RAISED);
    ASSERT_EQ(calls.put(4, 12.0f), NONE_RAISED);
    std::string after = before;
    after.replace(3, 4, bytes({0, 0, 0x40, 0x41}));
    EXPECT_EQ(read_file(tickets), after);
}

TEST_F(PosixFiles, ShortFileReadsZeroBytesPastItsEnd) {
    write_file(tickets, bytes({1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(calls.open(), NONE_RAISED);
    std::array<std::uint8_t, 4> got{0xEE, 0xEE, 0xEE, 0xEE};
    table.get_at(1, 5, got);
    EXPECT_EQ(got, (std::array<std::uint8_t, 4>{5, 6, 0, 0}));
    float value = 1;
    ASSERT_EQ(calls.get(50, value), NONE_RAISED);
    EXPECT_EQ(value, 0.0f);
    // Position 50 is offset 49. No byte was there to read, so the position stays at 49 and does
    // not become 53.
    EXPECT_EQ(table.find(1)->position, 49);
}

TEST_F(PosixFiles, MissingDirectoryOfThePathIsPathNotFound) {
    write_file(dir + "/plain", "x");
    EXPECT_EQ(calls.open("nowhere/zarvell.dat"), path_not_found);
    EXPECT_EQ(calls.open("plain/zarvell.dat"), path_not_found);
    EXPECT_EQ(calls.open(dir + "/nowhere/deeper/zarvell.dat"), path_not_found);
    EXPECT_FALSE(fs::exists(dir + "/nowhere"));
    EXPECT_EQ(table.open_count(), 0);
}

TEST_F(PosixFiles, NamesTheFileSystemCannotTake) {
    EXPECT_EQ(calls.open("zarvell.*"), bad_file_name);
    EXPECT_EQ(calls.open("zarv?ll.dat"), bad_file_name);
    EXPECT_EQ(calls.open(std::string(NAME_MAX + 1, 'n')), bad_file_name);
    // PATH_MAX counts the closing null, so a name of that many characters is one too long.
    EXPECT_EQ(calls.open(std::string(PATH_MAX, 'p')), bad_file_name);
}

TEST_F(PosixFiles, DirectoryOfTheNameIsAnAccessError) {
    fs::create_directory(tickets);
    EXPECT_EQ(calls.open(), path_file_access_error);
    EXPECT_EQ(table.open_count(), 0);
}

TEST_F(PosixFiles, VanishedCurrentDirectoryIsDeviceUnavailable) {
    const std::string gone = dir + "/gone";
    fs::create_directory(gone);
    fs::current_path(gone);
    fs::remove(gone);
    // A relative name has no folder to be resolved against now.
    EXPECT_EQ(calls.open(), device_unavailable);
}

TEST_F(PosixFiles, PositionPastTheLargestRaisesAfterTheWrite) {
    ASSERT_EQ(calls.open(), NONE_RAISED);
    // The file is sparse: the gap costs nothing.
    EXPECT_EQ(calls.put(2147483646, 1.0f), bad_record_number);
    // The four bytes start at offset 2147483645 and end at 2147483649, past the largest position
    // 2147483647. They are in the file although the put raised an error. Two positions lower, the
    // number ends exactly on the limit and is accepted.
    EXPECT_EQ(fs::file_size(tickets), 2147483649u);
    ASSERT_EQ(calls.put(2147483644, 1.0f), NONE_RAISED);
    EXPECT_EQ(table.find(1)->position, 2147483647);
}

TEST_F(PosixFiles, NullDeviceIsADeviceChannel) {
    ASSERT_EQ(calls.open("/dev/null"), NONE_RAISED);
    EXPECT_TRUE(table.find(1)->is_device);
    EXPECT_EQ(calls.put(4000, 1.0f), NONE_RAISED);
    float value = 1;
    EXPECT_EQ(calls.get(1, value), NONE_RAISED);
    EXPECT_EQ(value, 0.0f);
}

TEST_F(PosixFiles, TerminalIsRawWhileOpenAndGivenBackAtClose) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string name = ptsname(master);
    // A second descriptor on the same terminal. The settings belong to the terminal, so this one
    // sees what the channel changes and can still read them after the channel is closed. O_NOCTTY
    // keeps it from becoming the process's controlling terminal.
    const int probe = ::open(name.c_str(), O_RDWR | O_NOCTTY);
    termios before{};
    ASSERT_EQ(tcgetattr(probe, &before), 0);
    // Without line mode at the start, the check for raw mode below would prove nothing.
    ASSERT_NE(before.c_lflag & ICANON, 0u);

    ASSERT_EQ(calls.open(name), NONE_RAISED);
    EXPECT_TRUE(table.find(1)->is_device);
    termios during{};
    tcgetattr(probe, &during);
    EXPECT_EQ(during.c_lflag & (ICANON | ECHO), 0u);
    ASSERT_EQ(calls.close({1}), NONE_RAISED);
    termios after{};
    tcgetattr(probe, &after);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    ::close(probe);
    ::close(master);
}

// Whether anyone else could lock the file now: an open of its own, as a
// second game's would be.
bool free_to_lock(const std::string& path) {
    // A write lock needs a descriptor open for writing. If the open fails, fcntl fails on -1 and
    // the answer is false.
    const int fd = ::open(path.c_str(), O_RDWR);
    // An open-file-description lock belongs to this open, so it conflicts with the channel's lock
    // even inside one process; a plain F_SETLK lock would not. Zero length reaches to the end of
    // the file, and F_OFD_SETLK needs l_pid to be zero.
    struct flock lock{};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const bool got = fcntl(fd, F_OFD_SETLK, &lock) == 0;
    ::close(fd);
    return got;
}

TEST_F(PosixFiles, FifoOrSocketIsRefusedWithoutWaiting) {
    // A blocking open of a named pipe for reading waits for a writer, and none comes here, so a
    // wrong open would hang the test.
    ASSERT_EQ(mkfifo(tickets.c_str(), 0666), 0);
    EXPECT_EQ(calls.open(), path_file_access_error);
    fs::remove(tickets);

    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    ASSERT_LT(tickets.size(), sizeof at.sun_path);
    std::memcpy(at.sun_path, tickets.c_str(), tickets.size() + 1);
    ASSERT_EQ(bind(s, reinterpret_cast<const sockaddr*>(&at), sizeof at), 0);
    EXPECT_EQ(calls.open(), path_file_access_error);
    ::close(s);
    EXPECT_EQ(table.open_count(), 0);
}

TEST_F(PosixFiles, OpenFileIsLockedAndBlocking) {
    ASSERT_EQ(calls.open(), NONE_RAISED);
    EXPECT_FALSE(free_to_lock(tickets));
    EXPECT_EQ(fcntl(table.find(1)->handle, F_GETFL) & O_NONBLOCK, 0);
    ASSERT_EQ(calls.close({1}), NONE_RAISED);
    EXPECT_TRUE(free_to_lock(tickets));
}

TEST_F(PosixFiles, FileLockedByAnotherIsASharingViolation) {
    write_file(tickets, "x");
    const int other = ::open(tickets.c_str(), O_RDWR);
    for (const short type : {F_WRLCK, F_RDLCK}) {
        struct flock lock{};
        lock.l_type = type;
        lock.l_whence = SEEK_SET;
        // The second round changes the lock this descriptor already holds from write to read. Even
        // a shared lock must keep the channel out.
        ASSERT_EQ(fcntl(other, F_OFD_SETLK, &lock), 0);
        EXPECT_EQ(calls.open(), permission_denied);
        EXPECT_EQ(table.open_count(), 0);
    }
    ::close(other);
    EXPECT_EQ(calls.open(), NONE_RAISED);
}

// The same file may be open on several channels of one program; the lock
// stays until the last of them is closed.
TEST_F(PosixFiles, SameFileOnTwoChannelsKeepsItsLockUntilTheLastClose) {
    ASSERT_EQ(calls.open("zarvell.dat", 1), NONE_RAISED);
    ASSERT_EQ(calls.open("zarvell.dat", 2), NONE_RAISED);
    ASSERT_EQ(calls.put(4, 1.0f, 2), NONE_RAISED);
    ASSERT_EQ(calls.close({1}), NONE_RAISED);
    EXPECT_FALSE(free_to_lock(tickets));
    float value = 0;
    ASSERT_EQ(calls.get(4, value, 2), NONE_RAISED);
    EXPECT_EQ(value, 1.0f);
    ASSERT_EQ(calls.close({2}), NONE_RAISED);
    EXPECT_TRUE(free_to_lock(tickets));
}

// A terminal set non-blocking whose other end reads late: every put waits
// until the terminal takes its bytes.
TEST_F(PosixFiles, NonBlockingDeviceTakesEveryPut) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    ASSERT_EQ(calls.open(ptsname(master)), NONE_RAISED);
    const int handle = table.find(1)->handle;
    // Set after the open, on the channel's own handle, so that a put into a full terminal is told
    // to try again instead of being held.
    ASSERT_EQ(fcntl(handle, F_SETFL, fcntl(handle, F_GETFL) | O_NONBLOCK), 0);
    constexpr int PUTS = 20000;
    testing::LateReader reader(master, 4u * PUTS);
    int failed = 0;
    // Failures are counted, not asserted, so that the loop runs on and the reader can get the byte
    // count it waits for.
    for (int i = 0; i < PUTS; ++i) failed += calls.put(1, 1.0f) != NONE_RAISED;
    const std::size_t got = reader.got().size();
    ::close(master);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(got, 4u * PUTS);
}

std::string raised_text(testing::Raised raised) {
    return raised ? std::string(error_message(*raised)) : "nothing";
}

// Root may write any file whatever its mode, so the read-only case runs in a
// child that gives up root first (or that never had it).
std::string open_read_only_as_unprivileged(const std::string& dir) {
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        std::string report;
        // The order matters: the extra groups first, then the group, then the user. Once setuid
        // has given up root, the other two calls would be refused.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
            report = "cannot give up root";
        } else if (chdir(dir.c_str()) != 0) {
            report = "cannot enter the folder";
        } else {
            platform::posix::PosixFileSystem files;
            ChannelTable table{files};
            testing::ChannelCalls calls{table};
            float value = 0;
            report = "open " + raised_text(calls.open());
            report += ", put " + raised_text(calls.put(1, 1.0f));
            report += ", get " + raised_text(calls.get(1, value));
            report += " " + std::to_string(value);
        }
        (void)!write(out[1], report.data(), report.size());
        // _exit leaves out the exit handlers and the buffered output that fork copied from the
        // parent, which would otherwise be run and written twice.
        _exit(0);
    }
    // While the parent holds the write end, the read loop below would never see the end of the
    // pipe.
    close(out[1]);
    std::string report;
    char buf[256];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    waitpid(pid, nullptr, 0);
    return report;
}

TEST_F(PosixFiles, ReadOnlyFileOpensForReadingAndRefusesPuts) {
    write_file(tickets, bytes({0, 0, 0x40, 0x41}));
    fs::permissions(tickets, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Another user must be able to enter the folder, or the child's chdir fails before the file is
    // tried.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    const std::string report = open_read_only_as_unprivileged(dir);
    if (report == "cannot give up root") GTEST_SKIP() << "running as root without the right to change user";
    // The bytes are 0x41400000, which is 12.0, printed by to_string with six decimals. The refused
    // put left the channel able to read.
    EXPECT_EQ(report, "open nothing, put Path/File access error, get nothing 12.000000");
    EXPECT_EQ(read_file(tickets), bytes({0, 0, 0x40, 0x41}));
}

}  // namespace
}  // namespace zarvell
