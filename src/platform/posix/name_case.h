#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zarvell::platform::posix {

// File names are matched without regard to the case of ASCII letters, as on
// the game's first systems, so that a folder copied from such a medium
// ("ZARVELL.DAT") is used and not passed over. The name the folder holds
// exactly comes first; else the entry that differs from it only in the case
// of ASCII letters; where several do, the first of them in byte order, so
// that every run picks the same one. Nothing when none matches.
std::optional<std::string> entry_for_name(std::string_view name, std::span<const std::string> entries);

// The two names differ at most in the case of ASCII letters.
bool same_but_for_case(std::string_view a, std::string_view b);

}  // namespace zarvell::platform::posix
