/*
 * Routes the layer's system calls through one atomic pointer to a table of functions. Callers
 * fetch the table through `system_calls()` at each call, so an override reaches code already
 * running. Overrides form a stack without a list: each object remembers the table it displaced.
 */
#include "platform/posix/system_calls.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>

namespace zarvell::platform::posix {

namespace {

// `mode` counts only when the flags create a file; other callers pass 0.
int open_file(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int set_flags(int fd, int command, int argument) { return ::fcntl(fd, command, argument); }
// Apart from `set_flags` because a lock command takes a pointer, which an int cannot carry.
int set_lock(int fd, int command, struct flock* lock) { return ::fcntl(fd, command, lock); }
int control(int fd, unsigned long request, void* argument) { return ::ioctl(fd, request, argument); }

// The system's own functions, but for the variadic ones, which get a plain
// form of the arguments the program passes.
constexpr SystemCalls REAL = {
    .open = open_file,
    .close = ::close,
    .read = ::read,
    .write = ::write,
    .pread = ::pread,
    .pwrite = ::pwrite,
    .fstat = ::fstat,
    .stat = ::stat,
    .lstat = ::lstat,
    .opendir = ::opendir,
    .readdir = ::readdir,
    .closedir = ::closedir,
    .fcntl = set_flags,
    .fcntl_lock = set_lock,
    .ioctl = control,
    .isatty = ::isatty,
    .tcgetattr = ::tcgetattr,
    .tcsetattr = ::tcsetattr,
    .tcflush = ::tcflush,
    .tcgetpgrp = ::tcgetpgrp,
    .getpgrp = ::getpgrp,
    .poll = ::poll,
    .pipe = ::pipe,
    .dup2 = ::dup2,
    .getcwd = ::getcwd,
    .clock_gettime = ::clock_gettime,
    .localtime_r = ::localtime_r,
    .nanosleep = ::nanosleep,
    .sigaction = ::sigaction,
    .sigprocmask = ::sigprocmask,
    .raise = ::raise,
    .exit = ::_exit,
};

// Constant-initialised: in force from the first instant, before any
// constructor or handler runs.
constinit std::atomic<const SystemCalls*> in_force{&REAL};
// With a hidden lock, a handler interrupting its holder would wait forever.
static_assert(std::atomic<const SystemCalls*>::is_always_lock_free);

}  // namespace

const SystemCalls& system_calls() { return *in_force.load(std::memory_order_acquire); }

// Ignores overrides, so a replacement can forward here without calling itself.
const SystemCalls& real_system_calls() { return REAL; }

SystemCallsOverride::SystemCallsOverride(const SystemCalls& calls)
    : before_(in_force.exchange(&calls, std::memory_order_acq_rel)) {}

// Overrides must end in reverse order: with A then B, ending A first lets B restore A's table
// afterwards.
SystemCallsOverride::~SystemCallsOverride() { in_force.store(before_, std::memory_order_release); }

}  // namespace zarvell::platform::posix
