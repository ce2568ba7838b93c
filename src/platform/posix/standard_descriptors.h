#pragma once

namespace zarvell::platform::posix {

// Opens each of standard input, output and error that the program was started
// without on the null device, so that a closed input reads as an empty one
// and nothing the program opens later becomes descriptor 0, 1 or 2 by
// accident. Called first, before anything else is opened.
void open_missing_standard_descriptors();

}  // namespace zarvell::platform::posix
