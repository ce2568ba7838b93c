#pragma once
#include <cstdio>
#include <cstdlib>

namespace zarvell::fuzz {

// A property that must hold whatever the input; a broken one is a finding.
inline void require(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

}  // namespace zarvell::fuzz
