#include "runtime/code_site.h"

#include <exception>

#include "platform/code_offset.h"

namespace zarvell {

namespace {
// Only the one thread of the program calls the services.
thread_local const void* marked_call = nullptr;
thread_local const void* left_call = nullptr;
}  // namespace

std::uintptr_t code_site(const void* address) { return platform::code_offset(address); }

CalledFrom::CalledFrom(const void* return_address) noexcept
    : outermost_(marked_call == nullptr), exceptions_(std::uncaught_exceptions()) {
    if (!outermost_) return;
    marked_call = return_address;
    left_call = nullptr;
}

CalledFrom::~CalledFrom() {
    if (!outermost_) return;
    // Unwinding: the exception passes on beyond the game's call.
    if (std::uncaught_exceptions() > exceptions_) left_call = marked_call;
    marked_call = nullptr;
}

const void* CalledFrom::current() noexcept { return marked_call; }

const void* CalledFrom::left_by_exception() noexcept { return left_call; }

}  // namespace zarvell
