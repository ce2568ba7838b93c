#include "runtime/run_time_error.h"

#include "runtime/code_site.h"

namespace zarvell {

// Not inlined, so that the return address names the place that failed.
[[noreturn]] __attribute__((noinline)) void raise_error(std::uint8_t number) {
    throw RunTimeError{number, code_site(__builtin_return_address(0))};
}

}  // namespace zarvell
