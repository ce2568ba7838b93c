#pragma once
#include <map>
#include <memory>

#include "platform/file_system.h"

namespace zarvell::platform::windows {

// Files through CreateFileW, ReadFile and WriteFile. `seek` only notes where
// the next transfer goes; the transfer moves the handle's own position there
// with SetFilePointerEx only when it does not stand there already, so a run
// of transfers that follow each other is one plain ReadFile or WriteFile
// each (a transfer with an offset of its own costs Wine a request to its
// server every time). A file open for writing here may be read but not
// written by anyone else, and one that someone else writes cannot be opened.
// Names are code page 437 text, matched as the file system matches them
// (without regard to case). Paths are kept as UTF-8.
class WindowsFileSystem : public FileSystem {
public:
    WindowsFileSystem();
    ~WindowsFileSystem() override;
    WindowsFileSystem(const WindowsFileSystem&) = delete;
    WindowsFileSystem& operator=(const WindowsFileSystem&) = delete;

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
    static Reason position(Descriptor& d);
    static void moved(Descriptor& d, std::uint32_t n, bool done);

    std::map<FileHandle, std::unique_ptr<Descriptor>> open_;
    FileHandle next_ = 1;
};

}  // namespace zarvell::platform::windows
