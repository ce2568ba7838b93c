#pragma once
#include <map>
#include <memory>

#include "platform/file_system.h"

namespace zarvell::platform::posix {

// Files through POSIX descriptors. Transfers on files that have positions are
// positioned reads and writes at an offset remembered here, so `seek` costs
// no request of its own and every transfer is exactly one. Names are matched
// as the file system matches them (case-sensitive on most Linux file systems).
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
