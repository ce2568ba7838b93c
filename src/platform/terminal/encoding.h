#pragma once
#include <cstdint>

namespace zarvell::platform::terminal {

// The character set a terminal reads and types in: UTF-8, or else ISO-8859-1.
// The start probe finds it out once; the display writes in it and the
// keyboard decodes in it.
enum class Encoding : std::uint8_t { latin1, utf8 };

}  // namespace zarvell::platform::terminal
