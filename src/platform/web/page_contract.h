#pragma once

// The numbers that pass between the game and its page, named once for both
// sides: the build writes this header's enums into the page's script as
// PAGE_CONTRACT (cmake/PageContract.cmake reads them, one enumerator a line),
// so page.js says PAGE_CONTRACT.TakeAnswer.held_elsewhere where the game says
// contract::TakeAnswer::held_elsewhere.
namespace zarvell::platform::web::contract {

// What the page answers when the game is about to open a file of its folder.
enum class TakeAnswer : int {
    taken = 0,           // read into the run; its lock is this run's
    held_elsewhere = 1,  // another tab holds the file's lock
    failed = 2,          // the storage could not read the file
};

// Which way a run ends, told to the page as the end begins.
enum class EndKind : int {
    normal = 0,    // the game is over
    on_break = 1,  // the player pressed Ctrl-C
    on_error = 2,  // a run-time error was reported
};

}  // namespace zarvell::platform::web::contract
