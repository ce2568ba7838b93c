#pragma once
#include "platform/file_system.h"
#include "platform/posix/posix_file_system.h"

namespace zarvell::platform::web {

// The ticket file in the browser's own storage: Emscripten's file system
// over IndexedDB, mounted by the page on the current directory. Its calls are
// the POSIX ones, so the POSIX file layer does the work and its table of
// errors gives the same reasons; each close then writes the folder through to
// IndexedDB, so that a closed tab loses nothing closed before.
class PageFileSystem : public FileSystem {
public:
    ResolveResult resolve(std::string_view name) override { return files_.resolve(name); }
    OpenResult open(const std::string& path, Access access) override { return files_.open(path, access); }
    Reason create(const std::string& path) override { return files_.create(path); }
    Reason close(FileHandle handle) override;
    Reason seek(FileHandle handle, std::int64_t offset) override { return files_.seek(handle, offset); }
    IoResult read(FileHandle handle, std::span<std::uint8_t> into) override { return files_.read(handle, into); }
    IoResult write(FileHandle handle, std::span<const std::uint8_t> from) override {
        return files_.write(handle, from);
    }
    bool is_character_device(FileHandle handle) override { return files_.is_character_device(handle); }
    Reason set_raw_mode(FileHandle handle) override { return files_.set_raw_mode(handle); }

private:
    posix::PosixFileSystem files_;
};

// Writes the storage through to IndexedDB and waits for it; false when the
// browser refused.
bool sync_storage();

}  // namespace zarvell::platform::web
