#pragma once
#include <memory>

#include "platform/streams.h"
#include "platform/windows/win32.h"

namespace zarvell::platform::windows {

// Standard input read on a thread of its own, so that the break can end the
// wait for a byte that may never come: a read of a pipe cannot be woken from
// outside everywhere (Wine's CancelSynchronousIo does not reach it). The
// thread reads one byte only when one is asked for, so nothing is read ahead
// of the program; a byte that comes after the break ended a wait is kept for
// the next read, none is lost or read twice.
class StdinReader {
public:
    // input: standard input, a file, a pipe or a device, not the console.
    explicit StdinReader(HANDLE input);
    ~StdinReader();
    StdinReader(const StdinReader&) = delete;
    StdinReader& operator=(const StdinReader&) = delete;

    // The next byte, the end of the input, or the break: one waiting before
    // the read, or one that comes while it waits.
    ByteRead read();

private:
    struct Shared;
    static DWORD WINAPI run(void* shared);
    // Starts the thread at the first read; false when it cannot be started.
    bool started();
    ByteRead read_here();

    HANDLE input_;
    std::unique_ptr<Shared> shared_;
    HANDLE thread_ = nullptr;
    bool start_failed_ = false;
    bool asked_ = false;  // a byte was asked for and has not been taken
};

}  // namespace zarvell::platform::windows
