#include "platform/windows/windows_file_system.h"

#include <optional>
#include <string_view>

#include "platform/code_page_437.h"
#include "platform/windows/error_reason.h"
#include "platform/windows/handle_registry.h"
#include "platform/windows/win32.h"

namespace zarvell::platform::windows {

namespace {

constexpr DWORD ACCESS_RIGHTS[] = {GENERIC_READ | GENERIC_WRITE, GENERIC_WRITE, GENERIC_READ};  // by Access
// Others may read the file meanwhile, but no one may write it, and an open
// for writing is refused while another holds the file: two games in one
// folder cannot share a ticket file. The second one's open is the sharing
// violation.
constexpr DWORD SHARING = FILE_SHARE_READ;
// The longest path the system takes, with its terminating null.
constexpr DWORD LONGEST_PATH = 32767;
// The console modes a device in raw mode goes without.
constexpr DWORD COOKED_INPUT = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT;

Reason last_error() { return reason_from_error(GetLastError()); }

// Characters no Windows file name may hold; a colon only after a drive letter.
bool name_allowed(std::string_view name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 32 || std::string_view("<>\"|*?").find(static_cast<char>(c)) != std::string_view::npos) return false;
        if (c == ':' && !(i == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))))
            return false;
    }
    return true;
}

std::wstring wide_of_cp437(std::string_view name) {
    std::wstring out;
    for (const char c : name) out += static_cast<wchar_t>(unicode_of_cp437(static_cast<std::uint8_t>(c)));
    return out;
}

std::string utf8_of_wide(const std::wstring& w) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring wide_of_utf8(const std::string& s) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
    return out;
}

// A full path on a drive letter names a drive that must exist.
bool drive_exists(const std::wstring& full) {
    if (full.size() < 3 || full[1] != L':') return true;
    const wchar_t root[] = {full[0], L':', L'\\', L'\0'};
    return GetDriveTypeW(root) != DRIVE_NO_ROOT_DIR;
}

}  // namespace

struct WindowsFileSystem::Descriptor {
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::int64_t offset = 0;                // where the next transfer goes
    bool positioned = true;                 // a disk file: it has a position
    // Where the handle's own file position stands, when it is known: a
    // transfer that follows the last needs no move.
    std::optional<std::int64_t> at = 0;
    std::optional<DWORD> console_mode;      // as found, before raw mode
};

WindowsFileSystem::WindowsFileSystem() = default;

WindowsFileSystem::~WindowsFileSystem() {
    // The channels are closed before this; what is still open here has no
    // one left to hear how its close went.
    for (auto& [id, d] : open_) {
        if (d->console_mode) SetConsoleMode(d->handle, *d->console_mode);
        unregister_handle(d->handle);
        CloseHandle(d->handle);
    }
}

WindowsFileSystem::Descriptor* WindowsFileSystem::find(FileHandle handle) {
    const auto it = open_.find(handle);
    return it == open_.end() ? nullptr : it->second.get();
}

ResolveResult WindowsFileSystem::resolve(std::string_view name) {
    if (!name_allowed(name)) return {{}, Reason::bad_name};
    if (GetCurrentDirectoryW(0, nullptr) == 0) return {{}, Reason::no_such_drive};
    const std::wstring wide = wide_of_cp437(name);
    // The program is long-path aware: a path may pass the classic limit of
    // 260 where the system takes long paths, and where it does not, the open
    // refuses it. No path at all, or one longer than any the system takes, is
    // a name the file system cannot take.
    const DWORD wanted = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (wanted == 0 || wanted > LONGEST_PATH) return {{}, Reason::bad_name};
    std::wstring path(wanted, L'\0');
    const DWORD n = GetFullPathNameW(wide.c_str(), wanted, path.data(), nullptr);
    if (n == 0 || n >= wanted) return {{}, Reason::bad_name};
    path.resize(n);
    if (!drive_exists(path)) return {{}, Reason::no_such_drive};
    return {utf8_of_wide(path), Reason::ok};
}

OpenResult WindowsFileSystem::open(const std::string& path, Access access) {
    // A folder cannot be opened as a file: the system refuses it with
    // access denied, in every access.
    const HANDLE h = CreateFileW(wide_of_utf8(path).c_str(), ACCESS_RIGHTS[static_cast<int>(access)], SHARING, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return {-1, last_error()};
    auto descriptor = std::make_unique<Descriptor>();
    descriptor->handle = h;
    descriptor->positioned = GetFileType(h) == FILE_TYPE_DISK;
    const FileHandle id = next_++;
    open_[id] = std::move(descriptor);
    // The console's end of the process closes it on the way out.
    register_handle(h);
    return {id, Reason::ok};
}

Reason WindowsFileSystem::create(const std::string& path) {
    // CREATE_NEW: a file that appeared meanwhile keeps what it holds.
    const HANDLE h = CreateFileW(wide_of_utf8(path).c_str(), GENERIC_WRITE, SHARING, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? Reason::ok : reason_from_error(error);
    }
    return CloseHandle(h) != 0 ? Reason::ok : last_error();
}

Reason WindowsFileSystem::close(FileHandle handle) {
    const auto it = open_.find(handle);
    if (it == open_.end()) return Reason::other;
    const HANDLE h = it->second->handle;
    if (it->second->console_mode) SetConsoleMode(h, *it->second->console_mode);
    open_.erase(it);
    unregister_handle(h);
    // The handle is gone even when the close reports an error.
    return CloseHandle(h) != 0 ? Reason::ok : last_error();
}

Reason WindowsFileSystem::seek(FileHandle handle, std::int64_t offset) {
    Descriptor* d = find(handle);
    if (!d || offset < 0) return Reason::other;
    d->offset = offset;
    return Reason::ok;
}

// Moves the handle's position to where the transfer goes, unless it stands
// there already.
Reason WindowsFileSystem::position(Descriptor& d) {
    if (!d.positioned || d.at == d.offset) return Reason::ok;
    LARGE_INTEGER to{};
    to.QuadPart = d.offset;
    if (SetFilePointerEx(d.handle, to, nullptr, FILE_BEGIN) == 0) {
        d.at.reset();
        return last_error();
    }
    d.at = d.offset;
    return Reason::ok;
}

// After a transfer of n bytes; after a failed one the handle's position is
// not known.
void WindowsFileSystem::moved(Descriptor& d, std::uint32_t n, bool done) {
    d.offset += n;
    if (done) d.at = d.offset;
    else d.at.reset();
}

IoResult WindowsFileSystem::read(FileHandle handle, std::span<std::uint8_t> into) {
    Descriptor* d = find(handle);
    if (!d) return {0, Reason::other};
    if (const Reason r = position(*d); r != Reason::ok) return {0, r};
    DWORD n = 0;
    if (ReadFile(d->handle, into.data(), static_cast<DWORD>(into.size()), &n, nullptr) == 0) {
        const DWORD error = GetLastError();
        moved(*d, 0, false);
        // A pipe whose writer is gone is at its end: no refusal.
        if (error != ERROR_HANDLE_EOF && error != ERROR_BROKEN_PIPE) return {0, reason_from_error(error)};
        return {0, Reason::ok};
    }
    moved(*d, n, true);
    return {n, Reason::ok};
}

IoResult WindowsFileSystem::write(FileHandle handle, std::span<const std::uint8_t> from) {
    Descriptor* d = find(handle);
    if (!d) return {0, Reason::other};
    if (const Reason r = position(*d); r != Reason::ok) return {0, r};
    DWORD n = 0;
    if (WriteFile(d->handle, from.data(), static_cast<DWORD>(from.size()), &n, nullptr) == 0) {
        const DWORD error = GetLastError();
        moved(*d, n, false);
        return {n, is_out_of_room(error) ? Reason::ok : reason_from_error(error)};
    }
    moved(*d, n, true);
    return {n, Reason::ok};
}

bool WindowsFileSystem::is_character_device(FileHandle handle) {
    Descriptor* d = find(handle);
    return d && GetFileType(d->handle) == FILE_TYPE_CHAR;
}

Reason WindowsFileSystem::set_raw_mode(FileHandle handle) {
    Descriptor* d = find(handle);
    if (!d) return Reason::other;
    // Only the console translates; any other device is raw already.
    DWORD mode = 0;
    if (GetConsoleMode(d->handle, &mode) == 0) return Reason::ok;
    if (SetConsoleMode(d->handle, mode & ~COOKED_INPUT) == 0) return last_error();
    d->console_mode = mode;
    return Reason::ok;
}

}  // namespace zarvell::platform::windows
