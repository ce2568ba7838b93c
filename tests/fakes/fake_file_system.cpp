/*
 * Holds files in memory as bytes by path, with sets of paths for directories, devices and
 * read-only files that tests fill in. Opening a path gives a handle with its own access and
 * position, while the bytes stay with the path, so two handles on one file see each other's
 * writes. The operations first go through take_failure, which counts the call and may supply a
 * failure to report in place of the normal result.
 */
#include "fakes/fake_file_system.h"

#include <algorithm>

namespace zarvell::fakes {

using platform::Access;
using platform::Reason;

FakeFileSystem::FakeFileSystem() = default;

const FsFailure* FakeFileSystem::take_failure(FsCall call) {
    // Counted before the failure is looked up, so failed calls are in the totals too.
    ++calls[call];
    return failures.take(call);
}

FakeFileSystem::OpenFile* FakeFileSystem::find(platform::FileHandle handle) {
    auto it = handles_.find(handle);
    return it == handles_.end() ? nullptr : &it->second;
}

std::string FakeFileSystem::parent_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    // "/d/f" gives "/d", while "/f" has its only slash at 0 and needs the special case, or the
    // parent would be an empty string.
    return slash == 0 ? "/" : path.substr(0, slash);
}

platform::ResolveResult FakeFileSystem::resolve(std::string_view name) {
    if (const FsFailure* f = take_failure(FsCall::resolve)) return {{}, f->reason};
    if (name.find_first_of("*?") != std::string_view::npos) return {{}, Reason::bad_name};
    // With cwd "/w", "a.txt" becomes "/w/a.txt". The path is only joined: dots are not folded and
    // nothing checks that the file exists, which is left to open and create.
    std::string path = name.starts_with('/') ? std::string(name) : cwd + "/" + std::string(name);
    return {path, Reason::ok};
}

platform::OpenResult FakeFileSystem::open(const std::string& path, Access access) {
    if (const FsFailure* f = take_failure(FsCall::open)) return {-1, f->reason};
    // The order of these checks decides the reason: a missing directory is reported ahead of a
    // missing file, and the read-only check applies only to paths that exist.
    if (!directories.contains(parent_of(path))) return {-1, Reason::path_not_found};
    if (!files.contains(path) && !devices.contains(path)) return {-1, Reason::file_not_found};
    if (read_only.contains(path) && access != Access::read_only) return {-1, Reason::access_denied};
    // Numbers are not reused after a close, so a stale handle is not found instead of reaching a
    // file opened later.
    const platform::FileHandle h = next_handle_++;
    handles_[h] = {path, access, 0};
    return {h, Reason::ok};
}

Reason FakeFileSystem::create(const std::string& path) {
    if (const FsFailure* f = take_failure(FsCall::create)) return f->reason;
    if (!directories.contains(parent_of(path))) return Reason::path_not_found;
    if (read_only.contains(path)) return Reason::access_denied;
    // Makes the file or empties an existing one, and opens no handle. Handles already open on the
    // path keep their positions.
    files[path].clear();
    return Reason::ok;
}

Reason FakeFileSystem::close(platform::FileHandle handle) {
    const FsFailure* f = take_failure(FsCall::close);
    // An unknown handle gives this reason even when a planned failure was met, and that failure is
    // used up.
    if (!find(handle)) return Reason::other;
    // A refused close still gives the handle back, as the channel layer expects.
    handles_.erase(handle);
    return f ? f->reason : Reason::ok;
}

Reason FakeFileSystem::seek(platform::FileHandle handle, std::int64_t offset) {
    if (const FsFailure* f = take_failure(FsCall::seek)) return f->reason;
    OpenFile* file = find(handle);
    // A position past the end is accepted, and the file grows only when something is written
    // there.
    if (!file || offset < 0) return Reason::other;
    file->pointer = offset;
    return Reason::ok;
}

platform::IoResult FakeFileSystem::read(platform::FileHandle handle, std::span<std::uint8_t> into) {
    const FsFailure* f = take_failure(FsCall::read);
    OpenFile* file = find(handle);
    if (!file) return {0, Reason::other};
    // A count of 0 is a plain refusal; a larger count lets that many bytes through and reports the
    // reason with them.
    if (f && f->count == 0) return {0, f->reason};
    if (file->access == Access::write_only) return {0, Reason::access_denied};
    // A device without an entry in files gets an empty one here, so reading it gives no bytes.
    const auto& data = files[file->path];
    std::size_t n = 0;
    if (file->pointer < static_cast<std::int64_t>(data.size()))
        n = std::min(into.size(), data.size() - static_cast<std::size_t>(file->pointer));
    // With 10 bytes left, room for 8 and a count of 3, the caller gets 3 bytes and the reason, and
    // the position moves by 3.
    if (f) n = std::min(n, f->count);
    std::copy_n(data.begin() + file->pointer, n, into.begin());
    file->pointer += static_cast<std::int64_t>(n);
    return {n, f ? f->reason : Reason::ok};
}

platform::IoResult FakeFileSystem::write(platform::FileHandle handle, std::span<const std::uint8_t> from) {
    const FsFailure* f = take_failure(FsCall::write);
    OpenFile* file = find(handle);
    if (!file) return {0, Reason::other};
    if (f && f->count == 0) return {0, f->reason};
    if (file->access == Access::read_only) return {0, Reason::access_denied};
    auto& data = files[file->path];
    const std::size_t n = f ? std::min(from.size(), f->count) : from.size();
    const auto end = static_cast<std::size_t>(file->pointer) + n;
    // Grows the file only when the write passes its end, so overwriting in the middle keeps the
    // tail. Writing 3 bytes at position 5 of a 2-byte file makes it 8 long, with zeros at offsets
    // 2 to 4.
    if (data.size() < end) data.resize(end, 0);
    std::copy_n(from.begin(), n, data.begin() + file->pointer);
    file->pointer += static_cast<std::int64_t>(n);
    return {n, f ? f->reason : Reason::ok};
}

bool FakeFileSystem::is_character_device(platform::FileHandle handle) {
    // Called for the count alone: a failure met here is used up without changing the answer.
    take_failure(FsCall::is_character_device);
    const OpenFile* file = find(handle);
    return file && devices.contains(file->path);
}

Reason FakeFileSystem::set_raw_mode(platform::FileHandle handle) {
    if (const FsFailure* f = take_failure(FsCall::set_raw_mode)) return f->reason;
    // Checks only that the handle is open; no mode is recorded, and reads and writes behave as
    // before.
    return find(handle) ? Reason::ok : Reason::other;
}

}  // namespace zarvell::fakes
