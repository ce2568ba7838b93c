#pragma once
#include <map>
#include <string>

#include "platform/file_system.h"
#include "platform/posix/posix_file_system.h"

namespace zarvell::platform::web {

// The ticket file in the browser's own storage. The run's files are in
// Emscripten's memory file system, whose calls are the POSIX ones, so the
// POSIX file layer does the work and its table of errors gives the same
// reasons. The page keeps the folder: before each open it takes the file's
// lock and reads the stored file afresh, after each close it writes the file
// back and lets the lock go, so that a closed tab loses nothing closed before
// and two tabs share the file as two programs share a disk.
class PageFileSystem : public FileSystem {
public:
    // The page's folder is its storage, not the run's memory: the page
    // matches the name against the names stored there.
    ResolveResult resolve(std::string_view name) override;
    OpenResult open(const std::string& path, Access access) override;
    Reason create(const std::string& path) override;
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
    std::map<FileHandle, std::string> paths_;
};

}  // namespace zarvell::platform::web
