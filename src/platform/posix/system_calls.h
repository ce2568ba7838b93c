#pragma once
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <termios.h>
#include <time.h>

#include <cstddef>

namespace zarvell::platform::posix {

// Every call the POSIX layer makes of the operating system, as one table of
// function pointers: the real functions by default, and a test may put in its
// own to make any of them fail. The variadic calls (open, fcntl, ioctl) take
// the one form the program uses, so that a replacement is a plain function.
struct SystemCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    int (*close)(int fd);
    ssize_t (*read)(int fd, void* into, std::size_t size);
    ssize_t (*write)(int fd, const void* from, std::size_t size);
    ssize_t (*pread)(int fd, void* into, std::size_t size, off_t offset);
    ssize_t (*pwrite)(int fd, const void* from, std::size_t size, off_t offset);
    int (*fstat)(int fd, struct stat* st);
    int (*stat)(const char* path, struct stat* st);
    int (*lstat)(const char* path, struct stat* st);
    DIR* (*opendir)(const char* path);
    dirent* (*readdir)(DIR* folder);
    int (*closedir)(DIR* folder);
    int (*fcntl)(int fd, int command, int argument);  // F_GETFL, F_SETFL, F_GETFD, F_SETFD
    int (*fcntl_lock)(int fd, int command, struct flock* lock);
    int (*ioctl)(int fd, unsigned long request, void* argument);
    int (*isatty)(int fd);
    int (*tcgetattr)(int fd, termios* modes);
    int (*tcsetattr)(int fd, int when, const termios* modes);
    int (*tcflush)(int fd, int queue);
    pid_t (*tcgetpgrp)(int fd);
    pid_t (*getpgrp)();
    int (*poll)(pollfd* fds, nfds_t count, int timeout_ms);
    int (*pipe)(int fds[2]);
    int (*dup2)(int from, int to);
    char* (*getcwd)(char* into, std::size_t size);
    int (*clock_gettime)(clockid_t clock, timespec* instant);
    tm* (*localtime_r)(const time_t* seconds, tm* local);
    int (*nanosleep)(const timespec* wait, timespec* left);
    int (*sigaction)(int signal, const struct sigaction* action, struct sigaction* before);
    int (*sigprocmask)(int how, const sigset_t* set, sigset_t* before);
    int (*raise)(int signal);
    void (*exit)(int status);  // _exit: no handlers, no flushing
};

// The table in force. Async-signal-safe: one load of a pointer that is
// always a whole table.
const SystemCalls& system_calls();

// The operating system's own functions.
const SystemCalls& real_system_calls();

// Puts a table in force until it goes out of scope, then the one before it
// again. The switch is a single store, so a signal handler sees either table
// whole, never half of each; `calls` must outlive the override.
class SystemCallsOverride {
public:
    explicit SystemCallsOverride(const SystemCalls& calls);
    ~SystemCallsOverride();
    SystemCallsOverride(const SystemCallsOverride&) = delete;
    SystemCallsOverride& operator=(const SystemCallsOverride&) = delete;

private:
    const SystemCalls* before_;
};

}  // namespace zarvell::platform::posix
