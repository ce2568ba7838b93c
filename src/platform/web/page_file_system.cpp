#include "platform/web/page_file_system.h"

#include <emscripten.h>

#include "platform/web/page_contract.h"

// A contract::TakeAnswer.
EM_ASYNC_JS(int, page_take_file, (const char* path), {
    return await Module.zarvellPage.takeFile(UTF8ToString(path));
});

// 1 when the file was written back as asked (or did not need to be).
EM_ASYNC_JS(int, page_give_back_file, (const char* path, int write_back), {
    return await Module.zarvellPage.giveBackFile(UTF8ToString(path), write_back !== 0) ? 1 : 0;
});

namespace zarvell::platform::web {

namespace {

Reason take(const std::string& path) {
    switch (static_cast<contract::TakeAnswer>(page_take_file(path.c_str()))) {
        case contract::TakeAnswer::taken: return Reason::ok;
        case contract::TakeAnswer::held_elsewhere: return Reason::sharing_violation;
        case contract::TakeAnswer::failed: break;
    }
    // Failed, or an answer this build does not know: the medium failed.
    return Reason::device_fault;
}

// Storage that cannot be written is a medium fault of the request.
Reason give_back(const std::string& path, Reason reason) {
    const bool written = page_give_back_file(path.c_str(), reason == Reason::ok ? 1 : 0) == 1;
    return written || reason != Reason::ok ? reason : Reason::device_fault;
}

}  // namespace

OpenResult PageFileSystem::open(const std::string& path, Access access) {
    const Reason taken = take(path);
    if (taken != Reason::ok) return {-1, taken};
    const OpenResult opened = files_.open(path, access);
    if (opened.reason == Reason::ok) {
        paths_[opened.handle] = path;
    } else {
        page_give_back_file(path.c_str(), 0);
    }
    return opened;
}

Reason PageFileSystem::create(const std::string& path) {
    const Reason taken = take(path);
    if (taken != Reason::ok) return taken;
    return give_back(path, files_.create(path));
}

Reason PageFileSystem::close(FileHandle handle) {
    const Reason reason = files_.close(handle);
    const auto it = paths_.find(handle);
    if (it == paths_.end()) return reason;
    const std::string path = std::move(it->second);
    paths_.erase(it);
    return give_back(path, reason);
}

}  // namespace zarvell::platform::web
