#pragma once
#include <string>

namespace zarvell::testing {

// A new empty folder under the system's temporary folder.
std::string make_temp_dir();
std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);

}  // namespace zarvell::testing
