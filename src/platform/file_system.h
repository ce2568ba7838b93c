#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/reason.h"

namespace zarvell::platform {

using FileHandle = int;

enum class Access : std::uint8_t { read_write, write_only, read_only };

struct OpenResult {
    FileHandle handle = -1;
    Reason reason = Reason::ok;
};

struct ResolveResult {
    std::string path;
    Reason reason = Reason::ok;  // ok, bad_name or no_such_drive
};

// Files by name and handle. Nothing here buffers: each call is one request.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    // The full path a name stands for, against the current directory.
    virtual ResolveResult resolve(std::string_view name) = 0;
    // Opens an existing file; never creates or truncates it.
    virtual OpenResult open(const std::string& path, Access access) = 0;
    // Creates an empty file with ordinary attributes and closes it again.
    virtual Reason create(const std::string& path) = 0;
    virtual Reason close(FileHandle handle) = 0;
    // Moves the file pointer to a byte offset from the start.
    virtual Reason seek(FileHandle handle, std::int64_t offset) = 0;
    virtual IoResult read(FileHandle handle, std::span<std::uint8_t> into) = 0;
    virtual IoResult write(FileHandle handle, std::span<const std::uint8_t> from) = 0;
    virtual bool is_character_device(FileHandle handle) = 0;
    virtual Reason set_raw_mode(FileHandle handle) = 0;
};

}  // namespace zarvell::platform
