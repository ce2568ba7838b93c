#pragma once

// Whether this build runs under the address sanitizer, whose run-time makes
// every memory allocation itself, so an allocation shim never sees one.
#if defined(__SANITIZE_ADDRESS__)
#define ZARVELL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZARVELL_ADDRESS_SANITIZER 1
#endif
#endif

namespace zarvell::testing {
#if defined(ZARVELL_ADDRESS_SANITIZER)
inline constexpr bool ADDRESS_SANITIZER = true;
#else
inline constexpr bool ADDRESS_SANITIZER = false;
#endif
inline constexpr const char* ALLOCATIONS_NOT_OURS = "the address sanitizer's run-time makes the allocations, not the shim";
}  // namespace zarvell::testing
