#pragma once
#include <cstdio>

// The checks of a program run under Wine: each one that fails is printed,
// and their count is the program's exit code.
namespace zarvell::testing {

inline int failures = 0;

inline void check(bool ok, const char* what) {
    if (ok) return;
    ++failures;
    // Also on a console, which moves to the next line only at CR LF.
    std::printf("FAILED: %s\r\n", what);
}

}  // namespace zarvell::testing
