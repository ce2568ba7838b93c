#include "runtime/code_site.h"

#include "platform/image_start.h"

namespace zarvell {

namespace {
// Only the one thread of the program calls the services.
thread_local const void* marked_call = nullptr;
}  // namespace

std::uintptr_t code_site(const void* address) {
    return reinterpret_cast<std::uintptr_t>(address) - platform::image_start();
}

CalledFrom::CalledFrom(const void* return_address) noexcept : outermost_(marked_call == nullptr) {
    if (outermost_) marked_call = return_address;
}

CalledFrom::~CalledFrom() {
    if (outermost_) marked_call = nullptr;
}

const void* CalledFrom::current() noexcept { return marked_call; }

}  // namespace zarvell
