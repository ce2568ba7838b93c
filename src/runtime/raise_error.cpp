#include "runtime/run_time_error.h"

#include "runtime/code_site.h"

namespace zarvell {

// Not inlined, so that without a marked call the return address names the
// place that failed.
[[noreturn]] __attribute__((noinline)) void raise_error(ErrorNumber number) {
    const void* called_from = CalledFrom::current();
    throw RunTimeError{error_code(number), code_site(called_from ? called_from : ZARVELL_RETURN_ADDRESS())};
}

}  // namespace zarvell
