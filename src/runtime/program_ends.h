#pragma once

namespace zarvell {

// The ways the program stops without a run-time error. Each travels as an
// exception up to the program's end, which maps it to its exit code and its
// end sequence, so that tests can play whole games in one process.

// The game is over (or ended itself): the exit code travels up to `main`.
struct ProgramEnd {
    int exit_code = 0;
};

// The editor read a break key.
struct BreakKey {};

// The keyboard is gone (the terminal hung up): no line can come any more.
struct KeyboardGone {};

}  // namespace zarvell
