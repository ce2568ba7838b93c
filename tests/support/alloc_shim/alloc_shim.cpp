// A library for LD_PRELOAD that makes one memory allocation of a process
// fail, as an exhausted memory would. The program itself reads no setting:
// only this library reads its variables.
//
//   ZARVELL_TEST_FAIL_ALLOCATION="N"    allocation number N (from 1) fails
//   ZARVELL_TEST_FAIL_ALLOCATION="N+"   so does every one after it
//   ZARVELL_TEST_COUNT_ALLOCATIONS=path at the exit, the count of
//                                        allocations is written there
//
// Allocations are malloc, calloc, realloc and the aligned ones, so both the
// C++ operator new and the C library's own are counted. Counting starts when
// this library is set up, after the C++ run-time that the program links.
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

// One thread: the game has no others.
long seen = 0;
long fail_at = 0;
bool from_then_on = false;
bool armed = false;

__attribute__((constructor)) void arm() {
    if (const char* text = std::getenv("ZARVELL_TEST_FAIL_ALLOCATION")) {
        char* end = nullptr;
        fail_at = std::strtol(text, &end, 10);
        from_then_on = end && *end == '+';
    }
    armed = true;
}

__attribute__((destructor)) void write_count() {
    const char* path = std::getenv("ZARVELL_TEST_COUNT_ALLOCATIONS");
    if (!path) return;
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%ld\n", seen);
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    [[maybe_unused]] const ssize_t n = ::write(fd, text, static_cast<std::size_t>(length));
    ::close(fd);
}

bool fails() {
    if (!armed) return false;
    const long n = ++seen;
    if (fail_at <= 0 || n < fail_at) return false;
    if (n > fail_at && !from_then_on) return false;
    errno = ENOMEM;
    return true;
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) noexcept { return fails() ? nullptr : __libc_malloc(size); }

void* calloc(std::size_t count, std::size_t size) noexcept { return fails() ? nullptr : __libc_calloc(count, size); }

void* realloc(void* block, std::size_t size) noexcept { return fails() ? nullptr : __libc_realloc(block, size); }

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    return fails() ? nullptr : __libc_memalign(alignment, size);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
    return fails() ? nullptr : __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    if (fails()) return ENOMEM;
    void* block = __libc_memalign(alignment, size);
    if (!block) return ENOMEM;
    *out = block;
    return 0;
}

}  // extern "C"
