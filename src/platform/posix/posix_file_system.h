#pragma once
#include <map>
#include <memory>

#include "platform/file_system.h"

namespace zarvell::platform::posix {

// The full path a name stands for against the current directory, as it is
// written (bad_name for a wildcard or a name too long, no_such_drive when the
// current directory cannot be had).
ResolveResult full_path(std::string_view name);

// Files through POSIX descriptors. Transfers on files that have positions are
// positioned reads and writes at an offset remembered here, so `seek` costs
// no request of its own and every transfer is exactly one. A name is matched
// without regard to the case of ASCII letters (name_case.h), whatever the
// file system does: the file's name in its folder is looked up there.
class PosixFileSystem : public FileSystem {
public:
    PosixFileSystem();
    ~PosixFileSystem() override;
    PosixFileSystem(const PosixFileSystem&) = delete;
    PosixFileSystem& operator=(const PosixFileSystem&) = delete;

    ResolveResult resolve(std::string_view name) override;
    OpenResult open(const std::string& path, Access access) override;
    Reason create(const std::string& path) override;
    Reason close(FileHandle handle) override;
    Reason seek(FileHandle handle, std::int64_t offset) override;
    IoResult read(FileHandle handle, std::span<std::uint8_t> into) override;
    IoResult write(FileHandle handle, std::span<const std::uint8_t> from) override;
    bool is_character_device(FileHandle handle) override;
    Reason set_raw_mode(FileHandle handle) override;

private:
    struct Descriptor;
    Descriptor* find(FileHandle handle);
    bool is_open_elsewhere(const Descriptor& d) const;
    void pass_lock_on(const Descriptor& closing);

    std::map<FileHandle, std::unique_ptr<Descriptor>> open_;
};

}  // namespace zarvell::platform::posix
