#include "console/number_text.h"

#include <charconv>

namespace zarvell {

// Placeholder until the exact formatter lands.
std::string format_single(float x) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 7);
    std::string s(buf, r.ptr);
    if (s[0] == '-') return s;
    return " " + s;
}

}  // namespace zarvell
