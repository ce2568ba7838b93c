#pragma once
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "fakes/call_failures.h"
#include "platform/posix/system_calls.h"

namespace zarvell::testing {

enum class Sys : std::uint8_t { open, close, read, write, pread, pwrite, poll, isatty, lock };

// How a call fails: it sets `error` and returns -1 (isatty: 0); error 0 with
// a transfer cuts it to `count` bytes.
struct SysFailure {
    int error;
    std::size_t count = 0;
};

// The real system calls in force for the POSIX layer while this lives, but
// for the ones told to fail; each call counted, each poll's wish noted. One
// at a time, on the test's own thread.
class FaultySystemCalls {
public:
    FaultySystemCalls() : override_(table()) { current() = this; }
    ~FaultySystemCalls() { current() = nullptr; }
    FaultySystemCalls(const FaultySystemCalls&) = delete;
    FaultySystemCalls& operator=(const FaultySystemCalls&) = delete;

    fakes::CallFailures<Sys, SysFailure> failures;
    std::map<Sys, int> calls;
    std::vector<pollfd> polls;  // fd and events of every poll, in order

private:
    using Real = platform::posix::SystemCalls;
    static const Real& real() { return platform::posix::real_system_calls(); }
    static FaultySystemCalls*& current() {
        static FaultySystemCalls* in_force = nullptr;
        return in_force;
    }
    static const SysFailure* take(Sys call) {
        ++current()->calls[call];
        return current()->failures.take(call);
    }
    // -1 with errno set, for a refusal; else the size the transfer may move.
    static long refused_or_size(Sys call, std::size_t size) {
        const SysFailure* f = take(call);
        if (!f) return static_cast<long>(size);
        if (f->error != 0) {
            errno = f->error;
            return -1;
        }
        return static_cast<long>(std::min(size, f->count));
    }
    static int refused(Sys call) { return refused_or_size(call, 0) < 0 ? -1 : 0; }

    static const Real& table() {
        static const Real faulty = [] {
            Real t = real();
            t.open = [](const char* path, int flags, mode_t mode) {
                return refused(Sys::open) < 0 ? -1 : real().open(path, flags, mode);
            };
            t.close = [](int fd) { return refused(Sys::close) < 0 ? -1 : real().close(fd); };
            t.read = [](int fd, void* into, std::size_t size) -> ssize_t {
                const long n = refused_or_size(Sys::read, size);
                return n < 0 ? -1 : real().read(fd, into, static_cast<std::size_t>(n));
            };
            t.write = [](int fd, const void* from, std::size_t size) -> ssize_t {
                const long n = refused_or_size(Sys::write, size);
                return n < 0 ? -1 : real().write(fd, from, static_cast<std::size_t>(n));
            };
            t.pread = [](int fd, void* into, std::size_t size, off_t at) -> ssize_t {
                const long n = refused_or_size(Sys::pread, size);
                return n < 0 ? -1 : real().pread(fd, into, static_cast<std::size_t>(n), at);
            };
            t.pwrite = [](int fd, const void* from, std::size_t size, off_t at) -> ssize_t {
                const long n = refused_or_size(Sys::pwrite, size);
                return n < 0 ? -1 : real().pwrite(fd, from, static_cast<std::size_t>(n), at);
            };
            t.poll = [](pollfd* fds, nfds_t count, int timeout_ms) {
                for (nfds_t i = 0; i < count; ++i) current()->polls.push_back({fds[i].fd, fds[i].events, 0});
                return refused(Sys::poll) < 0 ? -1 : real().poll(fds, count, timeout_ms);
            };
            t.isatty = [](int fd) { return refused(Sys::isatty) < 0 ? 0 : real().isatty(fd); };
            t.fcntl_lock = [](int fd, int command, struct flock* lock) {
                return refused(Sys::lock) < 0 ? -1 : real().fcntl_lock(fd, command, lock);
            };
            return t;
        }();
        return faulty;
    }

    platform::posix::SystemCallsOverride override_;
};

}  // namespace zarvell::testing
