// The Windows file layer against Wine's file system (run by
// tests/windows/wine_tests.sh): transfers at positions that do and do not
// follow the last, past the end, and a file in a folder whose path is longer
// than the classic limit of 260 characters, which Wine cannot start a program
// in. Prints each failed check and exits with their count.
#include <cstdio>
#include <string>

#include "check_count.h"
#include "platform/windows/windows_file_system.h"
#include "platform/windows/win32.h"

namespace {

using namespace zarvell::platform;
using namespace zarvell::platform::windows;

using zarvell::testing::check;
using zarvell::testing::failures;

std::span<const std::uint8_t> bytes(const char* text) {
    return {reinterpret_cast<const std::uint8_t*>(text), std::char_traits<char>::length(text)};
}

std::string read_at(WindowsFileSystem& files, FileHandle h, std::int64_t at, std::size_t n) {
    std::string out(n, '\0');
    files.seek(h, at);
    const IoResult r = files.read(h, {reinterpret_cast<std::uint8_t*>(out.data()), n});
    out.resize(r.count);
    return out;
}

void check_positions(WindowsFileSystem& files, const std::string& path) {
    check(files.create(path) == Reason::ok, "the file is made");
    const OpenResult opened = files.open(path, Access::read_write);
    check(opened.reason == Reason::ok, "the file opens");
    const FileHandle h = opened.handle;
    files.seek(h, 0);
    files.write(h, bytes("abcd"));
    files.write(h, bytes("efgh"));  // follows the last
    check(read_at(files, h, 2, 4) == "cdef", "a read back behind the writes");
    check(read_at(files, h, 6, 4) == "gh", "a read that reaches the end stops there");
    files.seek(h, 12);
    files.write(h, bytes("XY"));  // past the end: the gap reads as zeros
    check(read_at(files, h, 6, 8) == std::string("gh\0\0\0\0XY", 8), "a write past the end leaves zeros before it");
    check(read_at(files, h, 20, 4).empty(), "a read past the end reads nothing");
    files.seek(h, 1);
    files.write(h, bytes("B"));
    files.write(h, bytes("C"));
    check(read_at(files, h, 0, 4) == "aBCd", "writes in the middle follow each other");
    check(files.close(h) == Reason::ok, "the file closes");
}

void check_long_path(WindowsFileSystem& files) {
    std::wstring dir = L"long-path-check";
    CreateDirectoryW(dir.c_str(), nullptr);
    while (dir.size() <= 300) {
        dir += L"\\a-folder-deep-down-the-tree";
        CreateDirectoryW(dir.c_str(), nullptr);
    }
    std::string name(dir.begin(), dir.end());
    name += "\\zarvell.dat";
    const ResolveResult resolved = files.resolve(name);
    check(resolved.reason == Reason::ok && resolved.path.size() > name.size(),
          "a name past the classic path limit resolves to its full path");
    check_positions(files, resolved.path);
}

}  // namespace

int main() {
    WindowsFileSystem files;
    check_positions(files, files.resolve("positions.dat").path);
    check_long_path(files);
    std::printf("%s\n", failures == 0 ? "file checks passed" : "file checks failed");
    return failures;
}
