#include "platform/web/page_file_system.h"

#include <emscripten.h>

#include <vector>

#include "platform/posix/name_case.h"
#include "platform/web/page_contract.h"

// A contract::TakeAnswer.
EM_ASYNC_JS(int, page_take_file, (const char* path), {
    return await Module.zarvellPage.takeFile(UTF8ToString(path));
});

// 1 when the file was written back as asked (or did not need to be).
EM_ASYNC_JS(int, page_give_back_file, (const char* path, int write_back), {
    return await Module.zarvellPage.giveBackFile(UTF8ToString(path), write_back !== 0) ? 1 : 0;
});

// The path with its name as the page's folder stores it, written into `into`
// (`size` bytes with the end); its length, or -1 when it does not fit.
EM_ASYNC_JS(int, page_match_file, (const char* path, char* into, int size), {
    const matched = await Module.zarvellPage.matchFile(UTF8ToString(path));
    if (lengthBytesUTF8(matched) >= size) return -1;
    return stringToUTF8(matched, into, size);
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

ResolveResult PageFileSystem::resolve(std::string_view name) {
    ResolveResult resolved = posix::full_path(name);
    if (resolved.reason != Reason::ok) return resolved;
    // A name the page gives back other than in case is none the run asked
    // for (a byte that was no UTF-8 on the way there): the path stays.
    std::vector<char> matched(resolved.path.size() * 4 + 1);
    const int length = page_match_file(resolved.path.c_str(), matched.data(), static_cast<int>(matched.size()));
    if (length < 0) return resolved;
    const std::string_view page_path(matched.data(), static_cast<std::size_t>(length));
    if (posix::same_but_for_case(page_path, resolved.path)) resolved.path = page_path;
    return resolved;
}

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
