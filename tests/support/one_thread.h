#pragma once
#include <cstdlib>

namespace zarvell::testing {

// Whether this test program runs under an emulator that cannot run a second
// thread or a forked child of it (ZARVELL_TEST_ONE_THREAD, set by the build
// for such a target): Debian 12's qemu-i386 hangs both. A test that starts
// one begins with ZARVELL_SKIP_WITHOUT_SECOND_THREAD().
inline bool emulator_runs_one_thread() { return std::getenv("ZARVELL_TEST_ONE_THREAD") != nullptr; }

}  // namespace zarvell::testing

#define ZARVELL_SKIP_WITHOUT_SECOND_THREAD() \
    if (::zarvell::testing::emulator_runs_one_thread()) GTEST_SKIP() << "the emulator runs no second thread or child"
