/*
 * One pass over a folder's entries finds the name to use, with a pointer to the best case variant
 * so far standing by until an exact match ends the search.
 */
#include "platform/posix/name_case.h"

namespace zarvell::platform::posix {

namespace {

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Byte order: the bytes as unsigned, whatever the sign of char.
bool before_in_byte_order(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

}  // namespace

bool same_but_for_case(std::string_view a, std::string_view b) {
    // Equal lengths keep b[i] in range below.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
    }
    return true;
}

std::optional<std::string> entry_for_name(std::string_view name, std::span<const std::string> entries) {
    const std::string* chosen = nullptr;
    for (const std::string& entry : entries) {
        // An exact match wins even after a variant was chosen.
        if (entry == name) return entry;
        // For "a.dat", "A.dat" (65) replaces "a.DAT" (97) in either listing order.
        if (same_but_for_case(entry, name) && (chosen == nullptr || before_in_byte_order(entry, *chosen))) {
            chosen = &entry;
        }
    }
    if (chosen == nullptr) return std::nullopt;
    // Copied out, since chosen points into the caller's entries.
    return *chosen;
}

}  // namespace zarvell::platform::posix
