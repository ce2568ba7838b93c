#include "platform/web/page_file_system.h"

#include <emscripten.h>

EM_ASYNC_JS(int, page_sync_storage, (), {
    return await Module.zarvellPage.sync() ? 1 : 0;
});

namespace zarvell::platform::web {

bool sync_storage() { return page_sync_storage() == 1; }

Reason PageFileSystem::close(FileHandle handle) {
    const Reason reason = files_.close(handle);
    // Storage that cannot be written is a medium fault of the close.
    if (!sync_storage() && reason == Reason::ok) return Reason::device_fault;
    return reason;
}

}  // namespace zarvell::platform::web
