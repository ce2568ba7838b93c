#pragma once

namespace zarvell::platform::posix {

// True once after SIGINT reached the process: the break, taken at the next
// read of input.
bool take_break_request();

}  // namespace zarvell::platform::posix
