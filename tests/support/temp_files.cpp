/*
 * Scratch folders and whole-file reads and writes for the tests, in binary so bytes pass
 * unchanged; a failed mkdtemp throws, while a file that cannot be opened reads as an empty string.
 */
#include "support/temp_files.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zarvell::testing {

std::string make_temp_dir() {
    std::string templ = "/tmp/zarvell-test-XXXXXX";
    if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    return templ;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

}  // namespace zarvell::testing
