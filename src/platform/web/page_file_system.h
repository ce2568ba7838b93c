#pragma once
#include <map>
#include <string>

#include "platform/posix/posix_file_system.h"

namespace zarvell::platform::web {

// The ticket file in the browser's own storage. The run's files are in
// Emscripten's memory file system, whose calls are the POSIX ones, so the
// POSIX file layer does the work and its table of errors gives the same
// reasons. The page keeps the folder: before each open it takes the file's
// lock and reads the stored file afresh, after each close it writes the file
// back and lets the lock go, so that a closed tab loses nothing closed before
// and two tabs share the file as two programs share a disk.
class PageFileSystem : public posix::PosixFileSystem {
public:
    OpenResult open(const std::string& path, Access access) override;
    Reason create(const std::string& path) override;
    Reason close(FileHandle handle) override;

private:
    std::map<FileHandle, std::string> paths_;
};

}  // namespace zarvell::platform::web
