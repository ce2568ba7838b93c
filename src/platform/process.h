#pragma once

namespace zarvell::platform {

// Which way a run ends. The exit code does not tell them apart: the break
// ends with 0 as the normal end does.
enum class EndKind { normal = 0, on_break = 1, on_error = 2 };

// What the program changes in its process and terminal at start, and gives
// back at the end.
class Process {
public:
    virtual ~Process() = default;
    // Notes the terminal's modes and the signal dispositions, then takes the
    // terminal (raw input, no break signal from the keys) and installs the
    // handlers for termination, stop and crash signals.
    virtual void start() = 0;
    // Gives back everything `start` changed. Safe to call more than once.
    virtual void give_back() = 0;
    // The fixed pause before the key of the end sequence is awaited.
    virtual void pause() = 0;
    // Whether the window the program shows in closes when it ends, so that
    // what it showed last would be gone before anyone read it: then every end
    // awaits a key, as the reported ones do.
    virtual bool window_closes_at_end() { return false; }
    // Told once, as the end begins, which way the run ends, for a platform
    // that says it in words.
    virtual void ending(EndKind) {}
};

}  // namespace zarvell::platform
