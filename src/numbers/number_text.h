#pragma once
#include <string>

namespace zarvell {

// The text of a Single as the console prints it: a sign character ("-" or a
// blank), then the digits of its exact value rounded to seven significant
// digits with halves rounded up. No trailing blank.
std::string format_single(float x);

}  // namespace zarvell
