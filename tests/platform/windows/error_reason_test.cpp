/*
 * Feeds fixed system error codes to the Windows and the errno translators and compares the Reason
 * each returns. The parameterised test takes one table row at a time and asks both translators in
 * the same run, so a row fails if either side drifts. Codes without an errno partner, and the
 * separate question whether a disk is full, have plain tests of their own. The Windows codes are
 * written as numbers, and no Windows header is included here.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>

#include "platform/posix/errno_reason.h"
#include "platform/windows/error_reason.h"

namespace zarvell::platform {
namespace {

// The same refusal as each system tells it: both must come to the same
// reason, so that the game reports the same error number on both.
struct Refusal {
    // Also the end of the test's name, through the generator at the bottom of the table, so it
    // must be unique and made of letters and digits only.
    const char* name;
    std::uint32_t windows;  // GetLastError
    int posix;              // errno
    Reason reason;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Refusal;
// without it a failing row is shown as raw bytes.
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class SystemErrors : public ::testing::TestWithParam<Refusal> {};

TEST_P(SystemErrors, MeanTheSameOnBothSystems) {
    const Refusal& c = GetParam();
    EXPECT_EQ(windows::reason_from_error(c.windows), c.reason);
    EXPECT_EQ(posix::reason_from_errno(c.posix), c.reason);
}

// Rows may share a reason: 32 and 33 both give sharing_violation, so a reason can't be turned back
// into one code. ENOMEDIUM and EMEDIUMTYPE are Linux names, not POSIX ones.
INSTANTIATE_TEST_SUITE_P(
    Refusals, SystemErrors,
    ::testing::Values(Refusal{"None", 0, 0, Reason::ok},
                      Refusal{"FileNotFound", 2, ENOENT, Reason::file_not_found},
                      Refusal{"PathNotFound", 3, ENOTDIR, Reason::path_not_found},
                      Refusal{"TooManyOpenFiles", 4, EMFILE, Reason::no_free_handle},
                      Refusal{"AccessDenied", 5, EACCES, Reason::access_denied},
                      Refusal{"SharingViolation", 32, ETXTBSY, Reason::sharing_violation},
                      Refusal{"LockViolation", 33, EAGAIN, Reason::sharing_violation},
                      Refusal{"DiskFull", 112, ENOSPC, Reason::full_directory},
                      Refusal{"NameTooLong", 206, ENAMETOOLONG, Reason::bad_name},
                      Refusal{"WriteProtected", 19, EROFS, Reason::write_protected},
                      Refusal{"NoSuchDevice", 20, ENODEV, Reason::unit_unknown},
                      Refusal{"NoMedium", 1112, ENOMEDIUM, Reason::drive_not_ready},
                      Refusal{"UnknownMedium", 1785, EMEDIUMTYPE, Reason::media_unknown},
                      Refusal{"TimedOut", 121, ETIMEDOUT, Reason::device_not_ready},
                      Refusal{"DeviceFault", 1117, EIO, Reason::device_fault}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(WindowsErrors, TheFaultsOnlyWindowsNames) {
    EXPECT_EQ(windows::reason_from_error(21), Reason::drive_not_ready);  // ERROR_NOT_READY
    EXPECT_EQ(windows::reason_from_error(28), Reason::out_of_paper);     // ERROR_OUT_OF_PAPER
    EXPECT_EQ(windows::reason_from_error(29), Reason::write_fault);      // ERROR_WRITE_FAULT
    EXPECT_EQ(windows::reason_from_error(31), Reason::device_fault);     // ERROR_GEN_FAILURE
    EXPECT_EQ(windows::reason_from_error(123), Reason::bad_name);        // ERROR_INVALID_NAME
    // This code and 109 have no reason of their own and come out as other.
    EXPECT_EQ(windows::reason_from_error(87), Reason::other);            // ERROR_INVALID_PARAMETER
    EXPECT_EQ(windows::reason_from_error(109), Reason::other);           // ERROR_BROKEN_PIPE
}

// Code 112 also has a reason in the table above, full_directory; this predicate is a second,
// independent answer about the same code. Code 5 shows that an ordinary refusal does not count.
TEST(WindowsErrors, AFullDiskIsAShortWriteNotARefusal) {
    EXPECT_TRUE(windows::is_out_of_room(112));   // ERROR_DISK_FULL
    EXPECT_TRUE(windows::is_out_of_room(39));    // ERROR_HANDLE_DISK_FULL
    EXPECT_FALSE(windows::is_out_of_room(5));
}

}  // namespace
}  // namespace zarvell::platform
