#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fakes/call_failures.h"
#include "platform/file_system.h"

namespace zarvell::fakes {

enum class FsCall { resolve, open, create, close, seek, read, write, is_character_device, set_raw_mode };

// How a call fails: with `reason`, having moved `count` bytes where the call
// moves bytes.
struct FsFailure {
    platform::Reason reason;
    std::size_t count = 0;
};

// Files in memory, with a directory tree of plain names, read-only files,
// character devices, and failures to inject into any call.
class FakeFileSystem : public platform::FileSystem {
public:
    FakeFileSystem();

    platform::ResolveResult resolve(std::string_view name) override;
    platform::OpenResult open(const std::string& path, platform::Access access) override;
    platform::Reason create(const std::string& path) override;
    platform::Reason close(platform::FileHandle handle) override;
    platform::Reason seek(platform::FileHandle handle, std::int64_t offset) override;
    platform::IoResult read(platform::FileHandle handle, std::span<std::uint8_t> into) override;
    platform::IoResult write(platform::FileHandle handle, std::span<const std::uint8_t> from) override;
    bool is_character_device(platform::FileHandle handle) override;
    platform::Reason set_raw_mode(platform::FileHandle handle) override;

    std::string cwd = "/game";
    std::set<std::string> directories{"/game"};
    std::map<std::string, std::vector<std::uint8_t>> files;  // by full path
    std::set<std::string> read_only;                          // full paths
    std::set<std::string> devices;                            // full paths of character devices
    std::map<FsCall, int> calls;                              // calls made of each kind
    CallFailures<FsCall, FsFailure> failures;                 // the calls to fail

    int open_handles() const { return static_cast<int>(handles_.size()); }
    const std::vector<std::uint8_t>& file(const std::string& name) const { return files.at(cwd + "/" + name); }

private:
    struct OpenFile {
        std::string path;
        platform::Access access;
        std::int64_t pointer = 0;
    };
    // Counts the call; the failure it meets, if any.
    const FsFailure* take_failure(FsCall call);
    OpenFile* find(platform::FileHandle handle);
    static std::string parent_of(const std::string& path);

    std::map<platform::FileHandle, OpenFile> handles_;
    platform::FileHandle next_handle_ = 5;
};

}  // namespace zarvell::fakes
