#include "platform/posix/posix_file_system.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "platform/posix/errno_reason.h"
#include "platform/posix/fd_registry.h"
#include "platform/posix/file_lock.h"
#include "platform/posix/name_case.h"
#include "platform/posix/system_calls.h"
#include "platform/posix/wait_ready.h"
#include "platform/posix/write_all.h"

namespace zarvell::platform::posix {

namespace {

constexpr int ACCESS_FLAGS[] = {O_RDWR, O_WRONLY, O_RDONLY};  // by Access
// Non-blocking while it opens, so that the open itself cannot wait (for the
// other end of a FIFO, for a line's carrier); cleared once it is open.
constexpr int OPEN_FLAGS = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

Reason last_error() { return reason_from_errno(errno); }

std::string parent_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// ENOENT for a path whose directory is missing is a path not found.
Reason missing_reason(const std::string& path) {
    struct stat st{};
    const bool directory_there = system_calls().stat(parent_of(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    return directory_there ? Reason::file_not_found : Reason::path_not_found;
}

bool is_pipe_or_socket(const std::string& path) {
    struct stat st{};
    return system_calls().stat(path.c_str(), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
}

Reason open_error(const std::string& path) {
    const int error = errno;
    if (error == ENOENT) return missing_reason(path);
    // A socket, or a FIFO without a reader opened for writing: no file the
    // channel can use.
    if (error == ENXIO && is_pipe_or_socket(path)) return Reason::other;
    return reason_from_errno(error);
}

// Only a disk file or a character device holds a channel: a FIFO or a socket
// would block a write once full, a directory takes no transfers.
Reason unusable_kind(mode_t mode) {
    if (S_ISREG(mode) || S_ISCHR(mode)) return Reason::ok;
    return S_ISDIR(mode) ? Reason::access_denied : Reason::other;
}

bool opened_for_writing(Access access) { return access != Access::read_only; }

template <typename D>
bool same_file(const D& a, const D& b) { return a.device == b.device && a.inode == b.inode; }

Reason make_blocking(int fd) {
    const int flags = system_calls().fcntl(fd, F_GETFL, 0);
    if (flags < 0 || system_calls().fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return last_error();
    return Reason::ok;
}

bool name_fits(std::string_view path) {
    if (path.size() >= PATH_MAX) return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        auto end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (end - start > NAME_MAX) return false;
        start = end + 1;
    }
    return true;
}

// The path with its last name as its folder holds it (name_case.h): the
// path as it is when that name is there, when nothing in the folder differs
// from it only in case, or when the folder cannot be read.
std::string as_the_folder_names_it(const std::string& path) {
    struct stat st{};
    if (system_calls().lstat(path.c_str(), &st) == 0 || errno != ENOENT) return path;
    const auto slash = path.find_last_of('/');
    const std::string name = path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return path;
    DIR* folder = system_calls().opendir(parent_of(path).c_str());
    if (folder == nullptr) return path;
    std::vector<std::string> alike;
    while (const dirent* entry = system_calls().readdir(folder)) {
        if (same_but_for_case(entry->d_name, name)) alike.emplace_back(entry->d_name);
    }
    system_calls().closedir(folder);
    const std::optional<std::string> found = entry_for_name(name, alike);
    return found ? path.substr(0, slash + 1) + *found : path;
}

}  // namespace

ResolveResult full_path(std::string_view name) {
    if (name.find_first_of(std::string_view("*?\0", 3)) != std::string_view::npos) return {{}, Reason::bad_name};
    std::string path;
    if (!name.starts_with('/')) {
        char cwd[PATH_MAX];
        if (system_calls().getcwd(cwd, sizeof cwd) == nullptr) return {{}, Reason::no_such_drive};
        path = cwd;
        if (!path.ends_with('/')) path += '/';
    }
    path += name;
    if (!name_fits(path)) return {{}, Reason::bad_name};
    return {path, Reason::ok};
}

struct PosixFileSystem::Descriptor {
    std::int64_t offset = 0;
    bool positioned = true;               // pread/pwrite work here
    std::optional<termios> terminal_modes;  // as found, before raw mode
    dev_t device = 0;                     // which file it is
    ino_t inode = 0;
    bool for_writing = false;
    bool holds_lock = false;
};

PosixFileSystem::PosixFileSystem() = default;

PosixFileSystem::~PosixFileSystem() {
    // The channels are closed before this; what is still open here has no
    // one left to hear how its close went.
    for (auto& [fd, d] : open_) {
        if (d->terminal_modes) system_calls().tcsetattr(fd, TCSANOW, &*d->terminal_modes);
        unregister_fd(fd);
        system_calls().close(fd);
    }
}

PosixFileSystem::Descriptor* PosixFileSystem::find(FileHandle handle) {
    const auto it = open_.find(handle);
    return it == open_.end() ? nullptr : it->second.get();
}

ResolveResult PosixFileSystem::resolve(std::string_view name) {
    ResolveResult resolved = full_path(name);
    if (resolved.reason == Reason::ok) resolved.path = as_the_folder_names_it(resolved.path);
    return resolved;
}

OpenResult PosixFileSystem::open(const std::string& path, Access access) {
    int fd = -1;
    do fd = system_calls().open(path.c_str(), ACCESS_FLAGS[static_cast<int>(access)] | OPEN_FLAGS, 0);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return {-1, open_error(path)};
    struct stat st{};
    Reason refused = system_calls().fstat(fd, &st) == 0 ? unusable_kind(st.st_mode) : last_error();
    if (refused == Reason::ok) refused = make_blocking(fd);
    if (refused != Reason::ok) {
        system_calls().close(fd);
        return {-1, refused};
    }
    auto descriptor = std::make_unique<Descriptor>();
    descriptor->positioned = S_ISREG(st.st_mode);
    descriptor->device = st.st_dev;
    descriptor->inode = st.st_ino;
    descriptor->for_writing = opened_for_writing(access);
    if (descriptor->positioned && !is_open_elsewhere(*descriptor)) {
        // The file another game holds is a sharing violation.
        const LockOutcome lock = lock_file(fd, descriptor->for_writing);
        if (lock == LockOutcome::held_by_another) {
            system_calls().close(fd);
            return {-1, Reason::sharing_violation};
        }
        descriptor->holds_lock = lock == LockOutcome::held;
    }
    open_[fd] = std::move(descriptor);
    // A termination signal closes it on the way out.
    register_fd(fd);
    return {fd, Reason::ok};
}

// The same file open on another channel of this program: its lock speaks for
// both.
bool PosixFileSystem::is_open_elsewhere(const Descriptor& d) const {
    for (const auto& [fd, other] : open_)
        if (same_file(*other, d)) return true;
    return false;
}

Reason PosixFileSystem::create(const std::string& path) {
    // No O_TRUNC: a file that appeared meanwhile keeps what it holds.
    int fd = -1;
    do fd = system_calls().open(path.c_str(), O_WRONLY | O_CREAT | OPEN_FLAGS, 0666);  // less the umask
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return open_error(path);
    return system_calls().close(fd) == 0 || errno == EINTR ? Reason::ok : last_error();
}

Reason PosixFileSystem::close(FileHandle handle) {
    const auto it = open_.find(handle);
    if (it == open_.end()) return Reason::other;
    if (it->second->terminal_modes) system_calls().tcsetattr(handle, TCSANOW, &*it->second->terminal_modes);
    const std::unique_ptr<Descriptor> closing = std::move(it->second);
    open_.erase(it);
    unregister_fd(handle);
    // The descriptor is gone even when close reports an error; EINTR is no
    // refusal.
    const Reason reason = system_calls().close(handle) == 0 || errno == EINTR ? Reason::ok : last_error();
    if (closing->holds_lock) pass_lock_on(*closing);
    return reason;
}

// The lock goes with the descriptor that held it; a channel still open on the
// same file takes it up.
void PosixFileSystem::pass_lock_on(const Descriptor& closing) {
    for (auto& [fd, other] : open_) {
        if (!same_file(*other, closing)) continue;
        other->holds_lock = lock_file(fd, other->for_writing) == LockOutcome::held;
        return;
    }
}

Reason PosixFileSystem::seek(FileHandle handle, std::int64_t offset) {
    Descriptor* d = find(handle);
    if (!d) return Reason::other;
    if (offset < 0) return Reason::other;
    d->offset = offset;
    return Reason::ok;
}

IoResult PosixFileSystem::read(FileHandle handle, std::span<std::uint8_t> into) {
    Descriptor* d = find(handle);
    if (!d) return {0, Reason::other};
    const SystemCalls& os = system_calls();
    for (;;) {
        const ssize_t n = d->positioned ? os.pread(handle, into.data(), into.size(), d->offset)
                                        : os.read(handle, into.data(), into.size());
        if (n >= 0) {
            d->offset += n;
            return {static_cast<std::size_t>(n), Reason::ok};
        }
        if (errno == EINTR) continue;
        // A device someone set non-blocking has its bytes after a wait.
        if (is_try_again(errno) && wait_ready(handle, POLLIN)) continue;
        return {0, last_error()};
    }
}

IoResult PosixFileSystem::write(FileHandle handle, std::span<const std::uint8_t> from) {
    Descriptor* d = find(handle);
    if (!d) return {0, Reason::other};
    const WriteOutcome w = d->positioned ? write_all_at(handle, from, d->offset) : write_all(handle, from);
    d->offset += static_cast<std::int64_t>(w.count);
    if (w.error == 0 || is_out_of_room(w.error)) return {w.count, Reason::ok};
    return {w.count, reason_from_errno(w.error)};
}

bool PosixFileSystem::is_character_device(FileHandle handle) {
    struct stat st{};
    return system_calls().fstat(handle, &st) == 0 && S_ISCHR(st.st_mode);
}

Reason PosixFileSystem::set_raw_mode(FileHandle handle) {
    Descriptor* d = find(handle);
    if (!d) return Reason::other;
    // Only a terminal translates; any other device is raw already.
    if (system_calls().isatty(handle) != 1) return Reason::ok;
    termios modes{};
    if (system_calls().tcgetattr(handle, &modes) != 0) return last_error();
    termios raw = modes;
    ::cfmakeraw(&raw);
    if (system_calls().tcsetattr(handle, TCSANOW, &raw) != 0) return last_error();
    d->terminal_modes = modes;
    return Reason::ok;
}

}  // namespace zarvell::platform::posix
