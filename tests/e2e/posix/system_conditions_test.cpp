// Real conditions of the operating system, met by the real binary: each gives
// the error report its kind of failure calls for, or none where the failure
// is a refusal that loses output only.
#include <fcntl.h>
#include <pty.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/losing_clock.h"
#include "e2e/reported_error.h"
#include "support/run_binary.h"

namespace zarvell {
namespace {

namespace fs = std::filesystem;
using testing::CHILD_SETUP_FAILED;
using testing::losing_clock;
using testing::read_file;
using testing::reported_error;
using testing::run_binary;
using testing::RunOptions;

void limit(int resource, rlim_t value) {
    const rlimit l{value, value};
    if (setrlimit(resource, &l) != 0) _exit(CHILD_SETUP_FAILED);
}

// The folder the game runs in, read-only in a mount namespace of the child's
// own: root is not stopped by permission bits, but a read-only mount stops
// everyone.
void read_only_folder(const std::string& dir) {
    if (unshare(CLONE_NEWNS) != 0) _exit(CHILD_SETUP_FAILED);
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(CHILD_SETUP_FAILED);
    if (mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0) _exit(CHILD_SETUP_FAILED);
    if (mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        _exit(CHILD_SETUP_FAILED);
    // Into the mount that now covers the folder.
    if (chdir(dir.c_str()) != 0) _exit(CHILD_SETUP_FAILED);
}

struct Condition {
    const char* name;
    const char* ticket_file;  // its bytes before the run; nullptr: none
    std::function<void(const std::string& dir)> setup;
    const char* error;        // the report's message
};

const Condition CONDITIONS[] = {
    {"file size limit 0", nullptr,
     [](const std::string&) {
         // Not ignored from outside: the game must not die of it.
         std::signal(SIGXFSZ, SIG_DFL);
         limit(RLIMIT_FSIZE, 0);
     },
     "Disk full"},
    {"read-only file system, no ticket file", nullptr, read_only_folder, "Permission denied"},
    {"read-only file system, ticket file there", "old", read_only_folder, "Permission denied"},
};

void PrintTo(const Condition& c, std::ostream* os) { *os << c.name; }

class SystemCondition : public ::testing::TestWithParam<Condition> {};

TEST_P(SystemCondition, GivesTheReportOfItsKind) {
    const Condition& c = GetParam();
    RunOptions options = losing_clock();
    options.cwd = testing::make_temp_dir();
    const std::string tickets = options.cwd + "/zarvell.dat";
    if (c.ticket_file) testing::write_file(tickets, c.ticket_file);
    options.child_setup = [&] { c.setup(options.cwd); };
    const auto r = run_binary("1\r", options);
    if (r.exit_code == CHILD_SETUP_FAILED) GTEST_SKIP() << "the condition cannot be had here";
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exit_code, 255);
    EXPECT_EQ(reported_error(r.out), c.error) << r.out;
    // Nothing of the ticket was written.
    EXPECT_EQ(read_file(tickets), c.ticket_file ? c.ticket_file : "");
}

INSTANTIATE_TEST_SUITE_P(Table, SystemCondition, ::testing::ValuesIn(CONDITIONS), [](const auto& test) {
    // "read-only file system" reads ReadOnlyFileSystem.
    std::string name;
    bool word_start = true;
    for (const char ch : std::string(test.param.name)) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c)) name += static_cast<char>(word_start ? std::toupper(c) : c);
        word_start = !std::isalnum(c);
    }
    return name;
});

// The loader needs a free descriptor to start the game, and the game holds
// some of its own; under some limit above those none is left for the ticket
// file. Every limit either leaves one or gives "Too many files".
TEST(SystemConditions, DescriptorLimitGivesTooManyFiles) {
    if (testing::NEEDS_SPARE_DESCRIPTORS) GTEST_SKIP() << "no descriptor to spare for the sanitizers";
    int too_many = 0;
    for (rlim_t most = 4; most <= 10; ++most) {
        RunOptions options = losing_clock();
        options.child_setup = [most] { limit(RLIMIT_NOFILE, most); };
        const auto r = run_binary("1\r", options);
        ASSERT_FALSE(r.timed_out);
        ASSERT_EQ(r.exit_code, 255) << "limit " << most;
        const std::string error = reported_error(r.out);
        if (error == "Too many files") ++too_many;
        else EXPECT_EQ(error, "Input past end of file") << "limit " << most;
    }
    EXPECT_GT(too_many, 0);
}

// Standard output on a terminal that has hung up: not a console any more,
// and every write fails with EIO, a device fault. Its report cannot be seen
// there, but the game ends at its first write, before the ticket file, and
// says on standard error that the output was lost.
TEST(SystemConditions, DeviceFaultOnEveryStandardOutputWriteEndsTheGameAtOnce) {
    RunOptions options = losing_clock();
    options.cwd = testing::make_temp_dir();
    options.stderr_path = options.cwd + "/said";
    options.child_setup = [] {
        int master = -1;
        int slave = -1;
        if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) _exit(CHILD_SETUP_FAILED);
        dup2(slave, 1);
        close(slave);
        close(master);
        if (write(1, "x", 1) >= 0 || errno != EIO) _exit(CHILD_SETUP_FAILED);
    };
    const auto r = run_binary("5000\r", options);
    ASSERT_NE(r.exit_code, CHILD_SETUP_FAILED) << "no hung-up terminal here";
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 255);
    EXPECT_FALSE(fs::exists(r.cwd + "/zarvell.dat"));
    const std::string said = read_file(options.stderr_path);
    EXPECT_EQ(said.rfind("zarvell: standard output lost ", 0), 0u) << said;
    EXPECT_NE(said.find(" bytes (Input/output error)\n"), std::string::npos) << said;
}

// Standard output a file under a size limit (`ulimit -f`): the write that
// reaches the limit is cut short, and only the bytes not written are lost.
// The limits fall inside the report's write (the prompt's writes before it
// are short), and above the end's line on standard error, a file under the
// same limit.
TEST(SystemConditions, AFileSizeLimitOnStandardOutputLosesOnlyWhatWasNotWritten) {
    RunOptions whole = losing_clock();
    whole.cwd = testing::make_temp_dir();
    whole.stdout_path = whole.cwd + "/out";
    const auto uncut = run_binary("", whole);
    ASSERT_FALSE(uncut.timed_out);
    ASSERT_EQ(reported_error(read_file(whole.stdout_path)), "Input past end of file");
    const std::string all = read_file(whole.stdout_path);
    for (const rlim_t most : {72, 90, 110}) {
        SCOPED_TRACE("limit " + std::to_string(most));
        ASSERT_LT(most, all.size());
        RunOptions options = losing_clock();
        options.cwd = testing::make_temp_dir();
        options.stdout_path = options.cwd + "/out";
        options.stderr_path = options.cwd + "/said";
        options.child_setup = [most] {
            std::signal(SIGXFSZ, SIG_DFL);
            limit(RLIMIT_FSIZE, most);
        };
        const auto r = run_binary("", options);
        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exit_code, 255);
        EXPECT_EQ(read_file(options.stdout_path), all.substr(0, most));
        EXPECT_EQ(read_file(options.stderr_path), "zarvell: standard output lost " + std::to_string(all.size() - most) +
                                                      " of " + std::to_string(all.size()) + " bytes (File too large)\n");
    }
}

// Set non-blocking by whoever holds the other end, a small pipe fills long
// before its reader comes: every line must arrive all the same.
TEST(SystemConditions, NonBlockingStandardOutputLosesNothing) {
    std::string input;
    for (int i = 0; i < 5000; ++i) input += "x\r";
    RunOptions waiting = losing_clock();
    const auto blocking = run_binary(input, waiting);
    ASSERT_EQ(reported_error(blocking.out), "Input past end of file");

    RunOptions late = losing_clock();
    late.stdout_read_delay_ms = 300;
    late.child_setup = [] {
        fcntl(1, F_SETPIPE_SZ, 4096);
        if (fcntl(1, F_SETFL, fcntl(1, F_GETFL) | O_NONBLOCK) != 0) _exit(CHILD_SETUP_FAILED);
    };
    const auto r = run_binary(input, late);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 255);
    std::size_t redos = 0;
    for (std::size_t at = r.out.find("Redo from start"); at != std::string::npos; at = r.out.find("Redo from start", at + 1))
        ++redos;
    EXPECT_EQ(redos, 5000u);
    EXPECT_EQ(r.out, blocking.out);
}

TEST(SystemConditions, NewTicketFileHasTheOrdinaryModeLessTheUmask) {
    for (const mode_t mask : {022, 077, 0}) {
        RunOptions options = losing_clock();
        options.child_setup = [mask] { umask(mask); };
        const auto r = run_binary("1\r", options);
        struct stat st{};
        ASSERT_EQ(stat((r.cwd + "/zarvell.dat").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask) << "umask " << std::oct << mask;
    }
}

}  // namespace
}  // namespace zarvell
