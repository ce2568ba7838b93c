#pragma once
#include <regex>
#include <string>

namespace zarvell::testing {

// The message of the error report that ends the output, or "" when the
// output does not end with one.
inline std::string reported_error(const std::string& out) {
    static const std::regex report("\r\n([^\r\n]+) in module ZARVELL  at address [0-9A-F]{4}:[0-9A-F]{4}\r\n$");
    std::smatch m;
    return std::regex_search(out, m, report) ? m[1].str() : "";
}

}  // namespace zarvell::testing
