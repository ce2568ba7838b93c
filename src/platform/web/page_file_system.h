#pragma once
#include "platform/posix/posix_file_system.h"

namespace zarvell::platform::web {

// The ticket file in the browser's own storage: Emscripten's file system
// over IndexedDB, mounted by the page on the current directory. Its calls are
// the POSIX ones, so the POSIX file layer does the work and its table of
// errors gives the same reasons; each close then writes the folder through to
// IndexedDB, so that a closed tab loses nothing closed before.
class PageFileSystem : public posix::PosixFileSystem {
public:
    Reason close(FileHandle handle) override;
};

// Writes the storage through to IndexedDB and waits for it; false when the
// browser refused.
bool sync_storage();

}  // namespace zarvell::platform::web
