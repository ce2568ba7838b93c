#pragma once
#include <cstdint>
#include <string>

#include "runtime/run_time_error.h"

namespace zarvell {

// The name of the game's code module in reports, padded to eight.
constexpr std::string_view MODULE_NAME = "ZARVELL ";

// "SSSS:OOOO": the 64 KiB part of the program's image and the offset in it of
// the failing call, in upper-case hexadecimal.
std::string format_address(std::uintptr_t site);

// The report of an error, line breaks included.
std::string report_text(const RunTimeError& error);

}  // namespace zarvell
